// Base of the advertisement-network adapters that AdsIntegration asks in
// order; it holds what every adapter does the same way: the callback of the
// advertisement on screen and the report when that advertisement ends.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"

class AdsObject : public Component {
  public:
    enum class AdsType : int { BANNER = 0, INTERSTIRIAL = 1, REWARD = 2 };
    // Result of a rewarded advertisement: 1 watched (or granted), 0 not
    // watched, 2 the mediation is not started.
    using AdsMessage = std::function<void(int isShow)>;

    virtual bool Initialize() = 0;
    virtual bool IsReady(AdsType adsType) = 0;
    // 1 = started, 0 = not started.
    virtual int Show(AdsType adsType, AdsMessage del) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowInterstitial() = 0;

    AdsMessage _delegate;      // callback of the advertisement on screen
    bool _showResult = false;  // that advertisement counts as watched
    const std::string& tag() const { return _tag; }

  protected:
    // The advertisement on screen has ended: the mediation's flag cleared,
    // sound resumed, the callback told whether it was watched (then dropped),
    // and the retention event "ads_view_<tag>" or "ads_fail_<tag>" logged.
    void ReportResult();
    // The mediation's flags (AdsIntegration::_isAds, _isBanner).
    static bool IsAds();
    static void SetIsAds(bool on);
    static void SetIsBanner(bool on);

    std::string _tag;  // names this network in analytics events (a setting)
};
