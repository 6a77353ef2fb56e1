// Desktop stand-in of the primary network. Settings:
//   ads.primary.supported  the device is supported (default true)
//   ads.primary.fill       placements are ready once initialised (default true)
// Show plays the house advertisement (HouseAd.h) and reports Finished when it
// was watched, Skipped when not.
#pragma once

#include <memory>

#include "platform/HouseAd.h"
#include "platform/PrimaryAdNetworkBase.h"

class DesktopPrimaryAdNetwork : public PrimaryAdNetworkBase {
  public:
    static constexpr const char* kTag = "primary";
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    explicit DesktopPrimaryAdNetwork(const HouseAd* houseAd) : _houseAd(houseAd) {}

    void SetDebugMode(bool enabled) override { _debug = enabled; }
    bool IsInitialized() const override { return _initialized; }
    bool IsSupported() const override;
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;
    void SetBannerPosition(BannerPosition position) override { _bannerPosition = position; }
    void ShowBanner(const std::string& placementId) override;
    bool IsBannerLoaded() const override { return _bannerLoaded; }
    void HideBanner() override;

    bool showing() const { return _showing; }

  private:
    void Finish(const std::string& placementId, bool watched);

    const HouseAd* _houseAd;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);  // guards late completions
    bool _debug = false;
    bool _initialized = false;
    bool _showing = false;
    bool _bannerLoaded = false;
    BannerPosition _bannerPosition = BannerPosition::BottomCenter;
};
