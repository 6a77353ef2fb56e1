/*
 * Drives one advertisement network and turns its event strings into results reported through
 * AdsObject. Initialize sets the key and the event receiver, then requests the first
 * advertisements; while no key has been set up, the loading and showing methods leave the network
 * alone. Showing a full-screen advertisement raises both the IsAds state and _adOnScreen,
 * OnAdsEvent lowers them at a rewarded load result, and AdsResult reports a moment later.
 */
#include "services/SecondaryAdsManager.h"

#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "framework/base/Log.h"
#include "platform/Platform.h"
#include "platform/SecondaryAdNetwork.h"
#include "services/AdsIntegration.h"
#include "services/ServiceHooks.h"

void SecondaryAdsManager::Awake() {
    _tag = Settings::Get("ads.secondary.tag", "secondary");
}

// True does not mean the network is usable: without an app key _isInitialized stays false, and
// IsReady and Show then answer false and 0.
bool SecondaryAdsManager::Initialize() {
    region = "default";
    APP_KEY_LIST = {{"default", Settings::Get("ads.secondary.appKey")}};
    const auto it = APP_KEY_LIST.find(region);
    if (it == APP_KEY_LIST.end() || it->second.empty()) return true;
    SecondaryAdNetwork& network = Platform::SecondaryAds();
    network.SetAppKey(it->second);
    network.Init();
    Handle<SecondaryAdsManager> self(this);
    // The receiver holds a Handle instead of a bare `this`, so an event that arrives after the
    // component is destroyed is dropped.
    network.SetEventReceiver(gameObject()->name(), [self](const std::string& event) {
        if (SecondaryAdsManager* m = self.Get()) m->OnAdsEvent(event);
    });
    _isInitialized = true;
    network.SetVerboseLogging("false");
    Invoke(&SecondaryAdsManager::LoadRewardVideo, 3.0f);
    Invoke(&SecondaryAdsManager::PreloadInterstitial, 3.0f);
    return true;
}

void SecondaryAdsManager::LoadRewardVideo() {
    if (_isInitialized) Platform::SecondaryAds().LoadRewardedVideo();
}

void SecondaryAdsManager::PreloadInterstitial() {
    if (_isInitialized) Platform::SecondaryAds().PreloadInterstitial();
}

// Asking has a side effect: when nothing is ready it requests a load and answers false, so a later
// call can find the advertisement ready.
bool SecondaryAdsManager::IsReady(AdsType adsType) {
    if (!_isInitialized) return false;
    SecondaryAdNetwork& network = Platform::SecondaryAds();
    switch (adsType) {
        case AdsType::REWARD:
            if (network.IsRewardedVideoReady()) return true;
            LoadRewardVideo();
            return false;
        case AdsType::INTERSTIRIAL:
            if (network.IsInterstitialPreloaded()) return true;
            PreloadInterstitial();
            return false;
        case AdsType::BANNER:
            return false;  // this network's banner is not part of the mediation
    }
    return false;
}

// `del` is stored before any check, so a call that returns 0 has still replaced the previous
// handler.
int SecondaryAdsManager::Show(AdsType adsType, AdsMessage del) {
    _delegate = std::move(del);
    if (!_isInitialized) return 0;
    SecondaryAdNetwork& network = Platform::SecondaryAds();
    switch (adsType) {
        case AdsType::REWARD:
            if (IsAds() || !network.IsRewardedVideoReady()) return 0;
            ServiceHooks::PauseSound();
            // Both flags go up before the network is called, so an event raised during that call
            // already finds them set.
            SetIsAds(true);
            _adOnScreen = true;
            network.ShowRewardedVideo();
            return 1;
        case AdsType::INTERSTIRIAL:
            if (IsAds()) return 0;
            ShowInterstitial();
            return 1;
        case AdsType::BANNER:
            ShowBanner();
            return 1;
    }
    return 0;
}

void SecondaryAdsManager::ShowInterstitial() {
    SecondaryAdNetwork& network = Platform::SecondaryAds();
    if (!_isInitialized || IsAds() || !network.IsInterstitialPreloaded()) return;
    network.ShowInterstitial();
    SetIsAds(true);
    _adOnScreen = true;
}

void SecondaryAdsManager::ShowBanner() {
    if (!_isInitialized) return;
    Platform::SecondaryAds().ShowBanner(kBannerPositionX, kBannerPositionY);
    SetIsBanner(true);
}

void SecondaryAdsManager::HideBanner() {
    AdsIntegration* ads = AdsIntegration::Instance();
    // Acts only while AdsIntegration has a banner marked as shown, so repeated calls reach the
    // network once.
    if (!_isInitialized || !ads || !ads->_isBanner) return;
    Platform::SecondaryAds().HideBanner();
    ads->_isBanner = false;
}

void SecondaryAdsManager::OnAdsEvent(const std::string& event) {
    Log::Normal("SecondaryAdsManager event: " + event);
    const bool loaded = event.find(SecondaryAdNetwork::kLoadedRewarded) != std::string::npos;
    const bool failed = !loaded && event.find(SecondaryAdNetwork::kLoadRewardedFailed) != std::string::npos;
    // A load result with no advertisement on screen, such as that of the first preload, changes
    // nothing here.
    if (loaded || failed) {
        // Only an advertisement of this network ends here, not one of another network.
        if (IsAds() && _adOnScreen) {
            SetIsAds(false);
            _adOnScreen = false;
            _showResult = loaded;
            Invoke(&SecondaryAdsManager::AdsResult, 0.01f);
        }
        return;
    }
    if (event.find(SecondaryAdNetwork::kHiddenRewarded) != std::string::npos)
        LoadRewardVideo();
    else if (event.find(SecondaryAdNetwork::kHiddenInter) != std::string::npos)
        PreloadInterstitial();
}

void SecondaryAdsManager::AdsResult() {
    _adOnScreen = false;
    ReportResult();
    // After a failed load this asks once more; _adOnScreen is down by then, so another failure
    // does not lead back here and start an endless retry.
    if (!Platform::SecondaryAds().IsRewardedVideoReady()) LoadRewardVideo();
}
