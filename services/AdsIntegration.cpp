/*
 * Chooses which advertisement network serves a request. Init fills the list once, and requests
 * then walk it from the front, so the order of registration is the order of preference.
 * Full-screen requests start nothing until Init has run, and the shared _isAds flag keeps an
 * interstitial from starting over another advertisement.
 */
#include "services/AdsIntegration.h"

#include "engine/GameObject.h"
#include "engine/Services.h"
#include "services/PrimaryAdsManager.h"
#include "services/SecondaryAdsManager.h"

AdsIntegration* AdsIntegration::Instance() {
    return Services::Get<AdsIntegration>();
}

template <class T>
void AdsIntegration::AddNetwork() {
    GameObject* o = GameObject::Create(T::kTypeName);
    o->DontDestroyOnLoad();
    T* ads = o->AddComponent<T>();
    ads->Initialize();
    _adsObjctList.emplace_back(T::kTypeName, Handle<AdsObject>(ads));
}

void AdsIntegration::Init() {
    if (initialize) return;
    AddNetwork<PrimaryAdsManager>();
    AddNetwork<SecondaryAdsManager>();
    // Set last, so IsReady answers false while the networks are still being started.
    initialize = true;
}

bool AdsIntegration::IsReady(AdsType adsType) {
    if (!initialize) return false;
    for (const auto& [name, ads] : _adsObjctList)
        if (AdsObject* a = ads.Get(); a && a->IsReady(adsType)) return true;
    return false;
}

bool AdsIntegration::Show(AdsMessage del) {
    _isAds = false;
    if (!initialize) {
        if (del) del(2);
        return false;
    }
    for (const auto& [name, ads] : _adsObjctList) {
        AdsObject* a = ads.Get();
        if (!a || !a->IsReady(AdsType::REWARD)) continue;
        // The callback is passed by copy, so it can still be called below. Only the first ready
        // network is tried: if it returns 0, the loop ends and the player is given 1, even when
        // the second network is ready.
        if (a->Show(AdsType::REWARD, del) == 1) return true;
        break;
    }
    // Nothing could be shown: the player gets the reward anyway.
    if (del) del(1);
    return true;
}

void AdsIntegration::ShowInterstitial() {
    if (_isAds || !initialize) return;
    for (const auto& [name, ads] : _adsObjctList)
        if (AdsObject* a = ads.Get(); a && a->IsReady(AdsType::INTERSTIRIAL)) {
            a->Show(AdsType::INTERSTIRIAL, nullptr);
            return;
        }
}

void AdsIntegration::ShowBanner() {
    for (const auto& [name, ads] : _adsObjctList)
        if (AdsObject* a = ads.Get(); a && a->IsReady(AdsType::BANNER)) {
            a->ShowBanner();
            break;
        }
    isShowBanner = true;
}

void AdsIntegration::HideBanner() {
    if (!isShowBanner) return;
    for (const auto& [name, ads] : _adsObjctList)
        if (AdsObject* a = ads.Get()) a->HideBanner();
}
