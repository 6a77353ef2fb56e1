// Base of the advertisement-network adapters that AdsIntegration asks in
// order.
#pragma once

#include <functional>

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
};
