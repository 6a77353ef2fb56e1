// Test stand-in of the primary network: the test decides what is supported,
// initialised and ready, sees what was shown and finishes advertisements
// itself (Finish).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/PrimaryAdNetworkBase.h"

class FakePrimaryAdNetwork : public PrimaryAdNetworkBase {
  public:
    bool supported = true;
    bool initializeSucceeds = true;  // Initialize sets the initialised state
    bool initialized = false;
    bool debugMode = true;
    std::set<std::string> readyPlacements;
    std::vector<std::string> shown;  // placements shown, banners as "banner:" + placement
    std::vector<std::pair<std::string, bool>> initializeCalls;  // game id, test mode
    bool bannerLoaded = false;
    BannerPosition bannerPosition = BannerPosition::TopLeft;

    void SetDebugMode(bool enabled) override { debugMode = enabled; }
    bool IsInitialized() const override { return initialized; }
    bool IsSupported() const override { return supported; }
    void Initialize(const std::string& gameId, bool testMode) override {
        initializeCalls.emplace_back(gameId, testMode);
        if (initializeSucceeds) initialized = true;
    }
    bool IsReady(const std::string& placementId) const override {
        return initialized && readyPlacements.count(placementId) > 0;
    }
    void Show(const std::string& placementId) override {
        shown.push_back(placementId);
        Notify([&](Listener& l) { l.OnAdsDidStart(placementId); });
    }
    void SetBannerPosition(BannerPosition position) override { bannerPosition = position; }
    void ShowBanner(const std::string& placementId) override {
        shown.push_back("banner:" + placementId);
        bannerLoaded = true;
    }
    bool IsBannerLoaded() const override { return bannerLoaded; }
    void HideBanner() override {
        shown.push_back("hideBanner");
        bannerLoaded = false;
    }

    // Reports the end of an advertisement to the listeners.
    void Finish(const std::string& placementId, ShowResult result) {
        Notify([&](Listener& l) { l.OnAdsDidFinish(placementId, result); });
    }
};
