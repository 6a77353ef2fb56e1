/*
 * Runs one full-screen advertisement at a time and reports its start and result to the listeners.
 * Initialize must succeed before IsReady can be true; Show then sets _showing, and Finish clears
 * it when the house advertisement or the timer calls back. The banner has its own flag and can be
 * shown while a full-screen advertisement plays.
 */
#include "platform/DesktopPrimaryAdNetwork.h"

#include "engine/Debug.h"
#include "engine/Settings.h"
#include "platform/PlatformTimer.h"

bool DesktopPrimaryAdNetwork::IsSupported() const {
    return Settings::GetBool("ads.primary.supported", true);
}

void DesktopPrimaryAdNetwork::Initialize(const std::string& gameId, bool testMode) {
    // A repeated call after success is ignored without a notification. A refused call leaves
    // _initialized false, so the caller may try again.
    if (_initialized) return;
    if (gameId.empty() || !IsSupported()) {
        Notify([](Listener& l) { l.OnAdsError("initialisation refused"); });
        return;
    }
    _initialized = true;
    Debug::Log(std::string("PrimaryAdNetwork: initialised") + (testMode ? " in test mode" : ""));
}

bool DesktopPrimaryAdNetwork::IsReady(const std::string& placementId) const {
    return _initialized && !_showing && !placementId.empty() && Settings::GetBool("ads.primary.fill", true);
}

void DesktopPrimaryAdNetwork::Show(const std::string& placementId) {
    // This also covers a Show made while another one plays: the second gets an error and then a
    // Failed result, and the first goes on because _showing is not touched.
    if (!IsReady(placementId)) {
        Notify([&](Listener& l) { l.OnAdsError("placement " + placementId + " is not ready"); });
        Notify([&](Listener& l) { l.OnAdsDidFinish(placementId, ShowResult::Failed); });
        return;
    }
    // Set before the listeners are told, so a Show made from inside OnAdsDidStart finds the
    // network busy.
    _showing = true;
    Notify([&](Listener& l) { l.OnAdsDidStart(placementId); });
    // The callback may outlive this object; the weak pointer then fails to lock and the captured
    // this is not used.
    std::weak_ptr<bool> alive = _alive;
    auto done = [this, alive, placementId](bool watched) {
        if (alive.lock()) Finish(placementId, watched);
    };
    if (_houseAd && _houseAd->present) {
        // Rewarded advertisements have their own placement; every other one is full-screen only.
        const bool rewarded = placementId == kRewardedPlacement;
        _houseAd->present({kTag, placementId,
                           rewarded ? HouseAdRequest::Kind::Rewarded : HouseAdRequest::Kind::Interstitial},
                          done);
        return;
    }
    const bool watched = Settings::GetBool("ads.desktop.watched", true);
    PlatformTimer::After(HouseAd::Seconds(), [done, watched] { done(watched); });
}

void DesktopPrimaryAdNetwork::Finish(const std::string& placementId, bool watched) {
    if (!_showing) return;  // one result per show
    // Cleared before the notification, so a listener can start the next advertisement from inside
    // OnAdsDidFinish.
    _showing = false;
    const ShowResult result = watched ? ShowResult::Finished : ShowResult::Skipped;
    Notify([&](Listener& l) { l.OnAdsDidFinish(placementId, result); });
}

void DesktopPrimaryAdNetwork::ShowBanner(const std::string& placementId) {
    if (!_initialized || placementId.empty() || !Settings::GetBool("ads.primary.fill", true)) return;
    _bannerLoaded = true;
    Debug::Log("PrimaryAdNetwork: banner " + placementId + " shown");
    if (_houseAd && _houseAd->bannerVisible) _houseAd->bannerVisible(kTag, true);
}

void DesktopPrimaryAdNetwork::HideBanner() {
    if (!_bannerLoaded) return;
    _bannerLoaded = false;
    Debug::Log("PrimaryAdNetwork: banner hidden");
    if (_houseAd && _houseAd->bannerVisible) _houseAd->bannerVisible(kTag, false);
}
