// The primary advertisement network: rewarded, interstitial and banner
// advertisements by placement name, with results through listeners.
#pragma once

#include <string>

// Pure interface that leaves setup, readiness, full-screen and banner work to its implementations
// and keeps no state itself. Show returns nothing, so a caller learns the course of an
// advertisement from the Listener callbacks, which carry the placement id; the finishing one adds
// the ShowResult. Banners go through separate calls with their own loaded query.
class PrimaryAdNetwork {
  public:
    enum class ShowResult : int { Failed = 0, Skipped = 1, Finished = 2 };
    enum class BannerPosition : int {
        TopLeft,
        TopCenter,
        TopRight,
        BottomLeft,
        BottomCenter,
        BottomRight,
        Center
    };

    // A listener has to implement all four callbacks, even those it ignores, since none has a
    // default body.
    class Listener {
      public:
        virtual ~Listener() = default;
        virtual void OnAdsReady(const std::string& placementId) = 0;
        virtual void OnAdsError(const std::string& message) = 0;
        virtual void OnAdsDidStart(const std::string& placementId) = 0;
        virtual void OnAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
    };

    virtual ~PrimaryAdNetwork() = default;

    virtual void SetDebugMode(bool enabled) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsSupported() const = 0;
    // Listeners stay their owners'; remove one before it goes.
    virtual void AddListener(Listener* listener) = 0;
    virtual void RemoveListener(Listener* listener) = 0;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    virtual void Show(const std::string& placementId) = 0;
    virtual void SetBannerPosition(BannerPosition position) = 0;
    virtual void ShowBanner(const std::string& placementId) = 0;
    virtual bool IsBannerLoaded() const = 0;
    virtual void HideBanner() = 0;

    // Returns a string literal, which the caller must not free.
    static const char* Name(ShowResult result);
};
