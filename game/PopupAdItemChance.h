// The ad item chance, offered at the first settle when the special chance
// was not: one slot per item the gift will hold (the unlocked items below
// their stock limit, at most the chance's maximum). "Ads" shows a rewarded
// advertisement; a watched one opens the gift box. "Close" declines.
#pragma once

#include "engine/Object.h"
#include "framework/PopupBase.h"

class GameFactor;
class InGameData;

class PopupAdItemChance : public PopupBase {
    QD_COMPONENT(PopupAdItemChance)
  public:
    static constexpr float kGrantDelay = 0.1f;

    void InitPopup(GameFactor* gameFactor, InGameData* inGameData);
    void Message(GameObject* btn) override;
    void AdsCallback(int isShow);
    void OnAdItemChanceGame();

  private:
    bool _isClosed = false;
};
