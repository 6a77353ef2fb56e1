/*
 * Simulates loading and playing two kinds of advertisement, rewarded and interstitial. Each kind
 * has its own loading and ready flags, chosen by the bool given to Load and Play, while one
 * _showing flag covers both. The order is SetAppKey, Init, a load, then a show; a call made too
 * early is dropped without an event. Delayed work holds a weak pointer to _alive and does nothing
 * once this object is gone.
 */
#include "platform/DesktopSecondaryAdNetwork.h"

#include "engine/Debug.h"
#include "engine/Settings.h"
#include "platform/PlatformTimer.h"

void DesktopSecondaryAdNetwork::Init() {
    if (!_hasKey) {
        Debug::LogWarning("SecondaryAdNetwork: no app key; not started");
        return;
    }
    _initialized = true;
    Debug::Log("SecondaryAdNetwork: initialised");
}

void DesktopSecondaryAdNetwork::SetEventReceiver(const std::string& objectName, EventHandler handler) {
    _handler = std::move(handler);
    if (_verbose) Debug::Log("SecondaryAdNetwork: events go to " + objectName);
}

void DesktopSecondaryAdNetwork::Post(const std::string& event, float seconds) {
    std::weak_ptr<bool> alive = _alive;
    PlatformTimer::After(seconds, [this, alive, event] {
        // The handler is looked up when the timer fires, so one installed after the post still
        // gets the event.
        if (alive.lock() && _handler) _handler(event);
    });
}

void DesktopSecondaryAdNetwork::Load(bool rewarded) {
    bool& loading = rewarded ? _rewardedLoading : _interLoading;
    bool& ready = rewarded ? _rewardedReady : _interReady;
    // One load per kind runs at a time, and none starts while a loaded advertisement still waits
    // to be shown.
    if (!_initialized || loading || ready) return;
    loading = true;
    std::weak_ptr<bool> alive = _alive;
    PlatformTimer::After(HouseAd::LoadSeconds(), [this, alive, rewarded] {
        if (!alive.lock()) return;
        // The flags are picked again through this, after the alive check; captured references
        // would point into an object that may be gone.
        bool& loadingNow = rewarded ? _rewardedLoading : _interLoading;
        bool& readyNow = rewarded ? _rewardedReady : _interReady;
        // Both flags are settled before the event goes out, so the handler can show the
        // advertisement, or load again after a failure, right away.
        loadingNow = false;
        readyNow = Settings::GetBool("ads.secondary.fill", true);
        const char* event = rewarded ? (readyNow ? kLoadedRewarded : kLoadRewardedFailed)
                                     : (readyNow ? kLoadedInter : kLoadInterFailed);
        if (_handler) _handler(event);
    });
}

void DesktopSecondaryAdNetwork::LoadRewardedVideo() {
    Load(true);
}
void DesktopSecondaryAdNetwork::PreloadInterstitial() {
    Load(false);
}

void DesktopSecondaryAdNetwork::Play(bool rewarded) {
    bool& ready = rewarded ? _rewardedReady : _interReady;
    if (!_initialized || _showing || !ready) return;
    // One show uses up the loaded advertisement. The next load is accepted even while this one
    // plays, since Load does not look at _showing.
    ready = false;
    _showing = true;
    Post(rewarded ? kShownRewarded : kShownInter);
    std::weak_ptr<bool> alive = _alive;
    // Watched or skipped, the network only reports that the advertisement was hidden.
    auto done = [this, alive, rewarded](bool /*watched*/) {
        if (!alive.lock() || !_showing) return;
        _showing = false;
        Post(rewarded ? kHiddenRewarded : kHiddenInter);
    };
    if (_houseAd && _houseAd->present) {
        _houseAd->present({kTag, rewarded ? "rewarded" : "interstitial",
                           rewarded ? HouseAdRequest::Kind::Rewarded : HouseAdRequest::Kind::Interstitial},
                          done);
        return;
    }
    PlatformTimer::After(HouseAd::Seconds(), [done] { done(true); });
}

void DesktopSecondaryAdNetwork::ShowRewardedVideo() {
    Play(true);
}
void DesktopSecondaryAdNetwork::ShowInterstitial() {
    Play(false);
}

void DesktopSecondaryAdNetwork::ShowBanner(int positionX, int positionY) {
    // A banner that is already up stays as it is, even if the new position differs; HideBanner
    // must come first.
    if (!_initialized || _banner) return;
    _banner = true;
    Debug::Log("SecondaryAdNetwork: banner at " + std::to_string(positionX) + ", " +
               std::to_string(positionY));
    if (_houseAd && _houseAd->bannerVisible) _houseAd->bannerVisible(kTag, true);
}

void DesktopSecondaryAdNetwork::HideBanner() {
    if (!_banner) return;
    _banner = false;
    if (_houseAd && _houseAd->bannerVisible) _houseAd->bannerVisible(kTag, false);
}
