// Adapter of the secondary advertisement network, which reports everything
// as event strings. A rewarded advertisement on screen ends with the first
// load result that follows it (the adapter asks for the next one when the
// shown one is hidden): watched when it loaded, not watched when it failed.
// Settings: ads.secondary.appKey, ads.secondary.tag.
#pragma once

#include <map>
#include <string>

#include "services/AdsObject.h"

class SecondaryAdsManager : public AdsObject {
    QD_COMPONENT(SecondaryAdsManager)
  public:
    static constexpr int kBannerPositionX = -10000;
    static constexpr int kBannerPositionY = -50000;

    bool _isInitialized = false;
    std::string region = "default";
    std::map<std::string, std::string> APP_KEY_LIST;

    void Awake() override;

    bool Initialize() override;
    bool IsReady(AdsType adsType) override;
    int Show(AdsType adsType, AdsMessage del) override;
    void ShowBanner() override;
    void HideBanner() override;
    void ShowInterstitial() override;

    void LoadRewardVideo();
    void PreloadInterstitial();
    // The network's event receiver.
    void OnAdsEvent(const std::string& event);
    void AdsResult();

  private:
    bool _adOnScreen = false;  // the full-screen advertisement on screen is this network's
};
