/*
 * Starts the ad network, shows its placements and turns the end of an ad into a deferred report.
 * Initialize has to fill the game ids before libinit can start anything; after that, IsReady and
 * Show call libinit again while the network is not up, so the start is retried on demand. For a
 * full-screen ad, Show keeps the callback, OnAdsDidFinish records the outcome and AdsResult
 * reports it; a banner returns from Show before the callback is kept.
 */
#include "services/PrimaryAdsManager.h"

#include "engine/Format.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "framework/base/Log.h"
#include "platform/Platform.h"
#include "services/ServiceHooks.h"

void PrimaryAdsManager::Awake() {
    _bannerId = Settings::Get("ads.primary.bannerId", "banner");
    _interstitialId = Settings::Get("ads.primary.interstitialId", "interstitial");
    _tag = Settings::Get("ads.primary.tag", "primary");
}

void PrimaryAdsManager::OnDestroy() {
    // The network holds a plain pointer to this object, so it has to be taken back before the
    // object goes away.
    if (_listening) Platform::PrimaryAds().RemoveListener(this);
    _listening = false;
}

bool PrimaryAdsManager::Initialize() {
    Platform::PrimaryAds().SetDebugMode(false);
    _region = "default";
    _gameIdList = {{"and_default", Settings::Get("ads.primary.gameId.android")},
                   {"ios_default", Settings::Get("ads.primary.gameId.ios")}};
    // Region and game ids are set first because libinit builds its lookup key from them: "and_" +
    // "default" finds "and_default".
    libinit();
    if (enableTestMode) StartRoutine(WatchStartUp());
    return true;
}

Routine PrimaryAdsManager::WatchStartUp() {
    // Polled every 0.1 s, so the logged time can exceed the real start-up time by about that much.
    const double start = Time::realtimeSinceStartup();
    while (!Platform::PrimaryAds().IsInitialized()) co_await WaitSeconds{0.1f};
    Log::Normal(Format("PrimaryAdsManager started in {0:F1} s", Time::realtimeSinceStartup() - start));
}

void PrimaryAdsManager::libinit() {
    const auto it = _gameIdList.find("and_" + _region);
    const std::string gameId = it == _gameIdList.end() ? std::string() : it->second;
    PrimaryAdNetwork& network = Platform::PrimaryAds();
    // Makes repeated calls harmless once the network is up; an empty game id, or a region without
    // an entry, leaves it unstarted.
    if (network.IsInitialized() || !network.IsSupported() || gameId.empty()) return;
    // Registered before Initialize so that no event of the start is missed, and once only, however
    // often the start is retried.
    if (!_listening) network.AddListener(this);
    _listening = true;
    network.Initialize(gameId, enableTestMode);
}

bool PrimaryAdsManager::IsReady(AdsType adsType) {
    PrimaryAdNetwork& network = Platform::PrimaryAds();
    if (!network.IsInitialized()) {
        // Asking has a side effect: it starts the network if needed. The answer is still false
        // this time, and a later call sees the real state.
        libinit();
        return false;
    }
    switch (adsType) {
        case AdsType::REWARD:
            return network.IsReady(_zoneID);
        case AdsType::INTERSTIRIAL:
            return network.IsReady(_interstitialId);
        case AdsType::BANNER:
            return network.IsReady(_bannerId);
    }
    return false;
}

int PrimaryAdsManager::Show(AdsType adsType, AdsMessage del) {
    PrimaryAdNetwork& network = Platform::PrimaryAds();
    if (!network.IsInitialized()) {
        Log::Normal("PrimaryAdsManager Show fail 1: not initialised, starting the network");
        libinit();
        // Looks again because the network may have come up within the call; otherwise the caller
        // gets 0 and has to try later.
        if (!network.IsInitialized()) {
            Log::Normal("PrimaryAdsManager Show fail 2: still not initialised");
            return 0;
        }
    }
    if (adsType == AdsType::BANNER) {
        ShowBanner();
        return 1;
    }
    const std::string& placement = adsType == AdsType::INTERSTIRIAL ? _interstitialId : _zoneID;
    if (!network.IsReady(placement)) {
        Log::Normal("PrimaryAdsManager Show fail 3: " + placement + " is not ready");
        return 0;
    }
    // The callback is stored only after the readiness checks, so a return of 0 means it will not
    // be called and an earlier one is not replaced.
    _delegate = std::move(del);
    ServiceHooks::PauseSound();
    SetIsAds(true);
    network.Show(placement);
    ServiceHooks::PauseSound();
    Log::Normal("PrimaryAdsManager Show success: " + placement);
    return 1;
}

void PrimaryAdsManager::OnAdsReady(const std::string& placementId) {
    Log::Normal("PrimaryAdsManager ready: " + placementId);
}

void PrimaryAdsManager::OnAdsError(const std::string& message) {
    Log::Normal("PrimaryAdsManager error: " + message);
}

void PrimaryAdsManager::OnAdsDidStart(const std::string& placementId) {
    Log::Normal("PrimaryAdsManager started: " + placementId);
}

// The placement is matched by substring, and the empty check matters because find("") matches at
// position 0 and would count every skipped ad as seen. With the default names, a skipped
// "interstitial" sets _showResult, while a skipped "rewardedVideo" leaves it as it was.
void PrimaryAdsManager::OnAdsDidFinish(const std::string& placementId, PrimaryAdNetwork::ShowResult result) {
    // A skipped interstitial counts as seen; a skipped rewarded one does not.
    if (result == PrimaryAdNetwork::ShowResult::Skipped && !_interstitialId.empty() &&
        placementId.find(_interstitialId) != std::string::npos)
        _showResult = true;
    if (result == PrimaryAdNetwork::ShowResult::Finished) _showResult = true;
    _eShowResult = result;
    Invoke(&PrimaryAdsManager::AdsResult, 0.01f);
}

void PrimaryAdsManager::AdsResult() {
    _eShowResult.reset();
    ReportResult();
}

void PrimaryAdsManager::ShowBanner() {
    PrimaryAdNetwork& network = Platform::PrimaryAds();
    if (!network.IsInitialized()) return;
    network.SetBannerPosition(PrimaryAdNetwork::BannerPosition::BottomCenter);
    network.ShowBanner(_bannerId);
    SetIsBanner(true);
}

void PrimaryAdsManager::HideBanner() {
    PrimaryAdNetwork& network = Platform::PrimaryAds();
    if (network.IsInitialized() && network.IsBannerLoaded()) network.HideBanner();
    SetIsBanner(false);
}

void PrimaryAdsManager::ShowInterstitial() {
    PrimaryAdNetwork& network = Platform::PrimaryAds();
    if (!network.IsReady(_interstitialId)) return;
    ServiceHooks::PauseSound();
    SetIsAds(true);
    network.Show(_interstitialId);
    ServiceHooks::PauseSound();
}
