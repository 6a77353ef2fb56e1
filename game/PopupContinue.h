// The continue offer, opened when a plain tap spends the last play while a
// rewarded advertisement is ready and continues are left. It counts down
// from 6 to 0 and declines itself when the time runs out; "Close" declines
// at once. Declining closes the popup and starts the gray-out. "Ads" shows
// the advertisement (the countdown stops for good); a watched one continues
// the game with the continue play count.
#pragma once

#include "engine/Object.h"
#include "framework/PopupBase.h"

class InGameData;
class UILabel;

class PopupContinue : public PopupBase {
    QD_COMPONENT(PopupContinue)
  public:
    static constexpr float kCountdownTime = 6.0f;
    static constexpr float kGrantDelay = 0.1f;

    void InitPopup(InGameData* data);
    void UpdateTime();
    // Declines: closes the popup and starts the gray-out of the game scene.
    void Close();
    void Message(GameObject* btn) override;
    void AdsCallback(int isShow);
    void OnContinueGame();

    void Update() override;

    Handle<InGameData> _data;
    float _time = kCountdownTime;
    int _nTime = 0;
    Handle<UILabel> _timeLabel;
    bool _isAds = false;

  private:
    // The popup has been closed (declined or granted); later presses do nothing.
    bool _isClosed = false;
};
