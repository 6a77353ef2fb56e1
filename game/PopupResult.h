// The result popup, opened at the end of the gray-out: score and high score
// (a new record marked), the advertisement switch on its "Ad" button, and an
// interstitial after every few games. "Close" starts the next game (once),
// "Review" opens the store page, "Ad" buys the purchase that removes
// advertisements, "Share" shares the score. With the online leaderboard on,
// "Rank" shows the player's rank once the server answered.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Object.h"
#include "framework/PopupBase.h"

class InGameData;

class PopupResult : public PopupBase {
    QD_COMPONENT(PopupResult)
  public:
    void InitPopup(InGameData* data);
    // The "Ad" button shows "ads" when advertisements are on, "ads_off" when off.
    void SetAdsMenuOnoff(bool isOn);
    void Message(GameObject* btn) override;
    void OnReset();
    // "Rank N of M" under the score once the leaderboard answered; empty otherwise.
    void ShowRank();
    static std::string RankText(int64_t rank, int64_t playerCount);

    // Whether an interstitial is due after game `gameCount` (counted from 1).
    static bool IsInterstitialDue(int gameCount, int interstitialCount, int interstitialTryCount);

    Handle<InGameData> _data;
    bool isReset = false;
    bool _watchesSwitches = false;
};
