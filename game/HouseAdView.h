// The desktop house advertisement on screen: a full-screen advertisement for
// Quadrop itself above every popup and message box, with a countdown of
// "ads.desktop.seconds" (unscaled time) and a close button, and a small
// banner strip at the bottom. `Install()` hands both to the desktop ad
// networks through Platform::houseAd().
//
// The advertisement counts as watched once the countdown reaches 0; closing
// it earlier skips it. With "ads.desktop.watched" false it closes itself
// after the countdown as skipped; with "ads.desktop.autoClose" (default true)
// a watched advertisement closes itself a moment after the countdown.
#pragma once

#include <set>
#include <string>

#include "engine/Component.h"
#include "platform/HouseAd.h"

class UIButton;
class UILabel;
class UISprite;

class HouseAdView : public Component {
    QD_COMPONENT(HouseAdView)
  public:
    static constexpr int kDepth = 400000;
    static constexpr float kAutoCloseDelay = 0.4f;
    static constexpr const char* kObjectName = "HouseAd";
    static constexpr const char* kBannerName = "HouseAdBanner";

    // Sets the desktop networks' house-advertisement hooks to this view.
    static void Install();

    // Puts the advertisement on screen; `done(watched)` runs once, when it closes.
    static HouseAdView* Present(const HouseAdRequest& request, HouseAd::Done done);
    // The advertisement on screen, if any.
    static HouseAdView* Find();

    // Shows or hides the banner of a network; it stays while any network shows it.
    static void SetBannerVisible(const std::string& network, bool visible);
    static GameObject* FindBanner();

    // The close button: watched once the countdown is over, skipped before.
    void Close();
    bool watched() const { return _watched; }
    float secondsLeft() const { return _secondsLeft; }
    UIButton* closeButton() const;

    void Update() override;
    void OnDestroy() override;

  private:
    void Build(const HouseAdRequest& request);
    void ShowSecondsLeft();
    void CountdownOver();
    void Finish(bool watched);

    HouseAd::Done _done;
    float _secondsLeft = 0.0f;
    float _autoCloseIn = -1.0f;  // < 0: waits for the player
    bool _watched = false;
    bool _autoWatched = true;  // "ads.desktop.watched"
    int _shownSeconds = -1;
    Handle<UILabel> _countdown;
    Handle<UILabel> _closeLabel;
    Handle<UISprite> _closeSprite;
    Handle<UISprite> _countdownBack;
    Handle<UIButton> _closeButton;
};

// The banner strip; remembers which networks show it.
class HouseAdBanner : public Component {
    QD_COMPONENT(HouseAdBanner)
  public:
    std::set<std::string> networks;
};
