// Test stand-in of the secondary network: the test sets what is ready, counts
// the load requests and delivers event strings itself (Emit).
#pragma once

#include <string>
#include <vector>

#include "platform/SecondaryAdNetwork.h"

// Records what the game asks of the network and lets a test play the network's part.
// SetEventReceiver keeps a handler, and Emit calls it directly, before returning to the test. The
// load calls only count: the test sets the ready flags itself. Showing sends no event, so a test
// that needs one calls Emit after the show.
class FakeSecondaryAdNetwork : public SecondaryAdNetwork {
  public:
    std::string appKey;
    std::string receiverName;
    std::string verbose;
    int initCount = 0;
    int loadRewardedCount = 0;
    int preloadInterstitialCount = 0;
    bool rewardedReady = false;
    bool interstitialPreloaded = false;
    std::vector<std::string> shown;  // "rewarded", "interstitial", "banner x,y", "hideBanner"

    void SetAppKey(const std::string& key) override { appKey = key; }
    void Init() override { ++initCount; }
    void SetEventReceiver(const std::string& objectName, EventHandler handler) override {
        // Kept for inspection only; Emit goes by the handler, not by this name.
        receiverName = objectName;
        _handler = std::move(handler);
    }
    void SetVerboseLogging(const std::string& enabled) override { verbose = enabled; }
    void LoadRewardedVideo() override { ++loadRewardedCount; }
    void PreloadInterstitial() override { ++preloadInterstitialCount; }
    bool IsRewardedVideoReady() const override { return rewardedReady; }
    bool IsInterstitialPreloaded() const override { return interstitialPreloaded; }
    void ShowRewardedVideo() override {
        shown.push_back("rewarded");
        // One ready advertisement serves one show, so the test must set the flag again before the
        // next.
        rewardedReady = false;
    }
    void ShowInterstitial() override {
        shown.push_back("interstitial");
        interstitialPreloaded = false;
    }
    void ShowBanner(int positionX, int positionY) override {
        // Position 10, 20 is kept as "banner 10,20".
        shown.push_back("banner " + std::to_string(positionX) + "," + std::to_string(positionY));
    }
    void HideBanner() override { shown.push_back("hideBanner"); }

    void Emit(const std::string& event) {
        // Without a handler the event is dropped, not queued.
        if (_handler) _handler(event);
    }

  private:
    EventHandler _handler;
};
