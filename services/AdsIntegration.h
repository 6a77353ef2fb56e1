// The one object the game asks for advertisements. It holds the network
// adapters in a fixed order (primary, then secondary), picks the first that
// is ready, and reports rewarded results through a callback.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "services/AdsObject.h"

class AdsIntegration : public Component {
    QD_COMPONENT(AdsIntegration)
  public:
    using AdsMessage = AdsObject::AdsMessage;
    using AdsType = AdsObject::AdsType;

    // The one built at start-up (app/AppServices); null, with a warning, when none was.
    static AdsIntegration* Instance();

    // The networks by class name, in the order they are asked.
    std::vector<std::pair<std::string, Handle<AdsObject>>> _adsObjctList;
    bool _isAds = false;     // a full-screen advertisement is on screen
    bool _isBanner = false;  // a banner is shown
    bool initialize = false;
    bool isShowBanner = false;

    // Creates and starts the networks once.
    void Init();
    bool IsReady(AdsType adsType);
    // A rewarded advertisement; `del` gets 1, 0 or 2 (see AdsObject::AdsMessage).
    bool Show(AdsMessage del);
    void ShowInterstitial();
    void ShowBanner();
    void HideBanner();

    // The registered network of class T, or null.
    template <class T>
    T* Network() const {
        for (const auto& [name, ads] : _adsObjctList)
            if (name == T::kTypeName) return dynamic_cast<T*>(ads.Get());
        return nullptr;
    }

  private:
    template <class T>
    void AddNetwork();
};
