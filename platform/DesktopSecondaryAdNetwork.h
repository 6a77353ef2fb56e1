// Desktop stand-in of the secondary network. Loads finish after
// "ads.desktop.loadSeconds" (default 0.5) of simulated time, filled when
// "ads.secondary.fill" (default true) is set. A shown advertisement plays the
// house advertisement (HouseAd.h) and reports "SHOWN..." and "HIDDEN...";
// events reach the receiver on a later frame.
#pragma once

#include <memory>

#include "platform/HouseAd.h"
#include "platform/SecondaryAdNetwork.h"

class DesktopSecondaryAdNetwork : public SecondaryAdNetwork {
  public:
    static constexpr const char* kTag = "secondary";

    explicit DesktopSecondaryAdNetwork(const HouseAd* houseAd) : _houseAd(houseAd) {}

    void SetAppKey(const std::string& key) override { _hasKey = !key.empty(); }
    void Init() override;
    void SetEventReceiver(const std::string& objectName, EventHandler handler) override;
    void SetVerboseLogging(const std::string& enabled) override { _verbose = enabled == "true"; }
    void LoadRewardedVideo() override;
    void PreloadInterstitial() override;
    bool IsRewardedVideoReady() const override { return _rewardedReady; }
    bool IsInterstitialPreloaded() const override { return _interReady; }
    void ShowRewardedVideo() override;
    void ShowInterstitial() override;
    void ShowBanner(int positionX, int positionY) override;
    void HideBanner() override;

  private:
    void Post(const std::string& event, float seconds = 0.0f);
    void Load(bool rewarded);
    void Play(bool rewarded);

    const HouseAd* _houseAd;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    EventHandler _handler;
    bool _hasKey = false;
    bool _initialized = false;
    bool _verbose = false;
    bool _rewardedReady = false, _rewardedLoading = false;
    bool _interReady = false, _interLoading = false;
    bool _showing = false;
    bool _banner = false;
};
