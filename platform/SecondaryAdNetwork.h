// The secondary advertisement network: rewarded and interstitial
// advertisements (and a banner at position codes), reporting everything as
// event strings to one receiver.
#pragma once

#include <functional>
#include <string>

class SecondaryAdNetwork {
  public:
    // Event strings of the network.
    static constexpr const char* kLoadedRewarded = "LOADEDREWARDED";
    static constexpr const char* kLoadRewardedFailed = "LOADREWARDEDFAILED";
    static constexpr const char* kShownRewarded = "SHOWNREWARDED";
    static constexpr const char* kHiddenRewarded = "HIDDENREWARDED";
    static constexpr const char* kLoadedInter = "LOADEDINTER";
    static constexpr const char* kLoadInterFailed = "LOADINTERFAILED";
    static constexpr const char* kShownInter = "SHOWNINTER";
    static constexpr const char* kHiddenInter = "HIDDENINTER";

    using EventHandler = std::function<void(const std::string& event)>;

    virtual ~SecondaryAdNetwork() = default;

    virtual void SetAppKey(const std::string& key) = 0;
    virtual void Init() = 0;
    // The scene object that receives the events, and how they reach it.
    virtual void SetEventReceiver(const std::string& objectName, EventHandler handler) = 0;
    // "true" or "false".
    virtual void SetVerboseLogging(const std::string& enabled) = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual void PreloadInterstitial() = 0;
    virtual bool IsRewardedVideoReady() const = 0;
    virtual bool IsInterstitialPreloaded() const = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowBanner(int positionX, int positionY) = 0;
    virtual void HideBanner() = 0;
};
