/*
 * Starts the social SDK, keeps it activated across pauses and sends the game's app events to it.
 * Init leads to InitCallback, directly from the SDK or by a delayed call when the SDK was already
 * up, and from there to the stored callback. The Log methods do not check _isInit themselves, so
 * callers must.
 */
#include "services/SocialManager.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "platform/Platform.h"
#include "platform/SocialSdk.h"

SocialManager* SocialManager::Instance() {
    return Services::Get<SocialManager>();
}

SocialManager* SocialManager::Find() {
    if (!Engine::HasCurrent()) return nullptr;
    GameObject* o = GameObject::FindRoot(kTypeName);
    return o ? o->GetComponent<SocialManager>() : nullptr;
}

// With the SDK already up the steps still run by delayed calls, 0.1 s and then 0.2 s, so
// `callback` never runs inside Init itself.
void SocialManager::Init(std::function<void()> callback) {
    _callback = std::move(callback);
    if (Platform::Social().IsInitialized()) {
        Invoke(&SocialManager::InitCallback, 0.1f);
        return;
    }
    InitSdk();
}

// Both callbacks hold a Handle because the SDK may call them after this component is destroyed.
void SocialManager::InitSdk() {
    Handle<SocialManager> self(this);
    Platform::Social().Init(
        [self] {
            if (self) self->InitCallback();
        },
        [self](bool isGameShown) {
            if (!self) return;
            // The SDK covers the game: stop game time until it is shown again.
            Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
        });
}

void SocialManager::InitCallback() {
    _isInit = true;
    SocialSdk& sdk = Platform::Social();
    sdk.ActivateApp();
    sdk.FetchDeferredAppLinkData([](const std::string&) {});
    Invoke(&SocialManager::CallStoredCallback, 0.2f);
}

// The callback is kept after it runs, so a restart of the SDK on resume calls it again.
void SocialManager::CallStoredCallback() {
    if (_callback) _callback();
}

// Before the first start-up has finished a resume does nothing, which avoids a second Init while
// one is pending.
void SocialManager::OnApplicationPause(bool paused) {
    if (paused || !_isInit) return;
    if (Platform::Social().IsInitialized())
        Platform::Social().ActivateApp();
    else
        InitSdk();
}

void SocialManager::LogPurchase(double price, const std::string& currency, const std::string& productId) {
    Platform::Social().LogPurchase(static_cast<float>(price), currency, {{"packagename", productId}});
}

void SocialManager::LogItem(double price, const std::string& signature) {
    Platform::Social().LogAppEvent(SocialSdk::kEventSpentCredits, static_cast<float>(price),
                                   {{"purchased_item", signature}});
}

void SocialManager::LogFirstTimeExperience(const std::string& name) {
    Platform::Social().LogAppEvent(SocialSdk::kEventCompletedTutorial, std::nullopt, {{"ContentType", name}});
}

void SocialManager::LogRetention(const std::string& name) {
    Platform::Social().LogAppEvent(SocialSdk::kEventViewedContent, std::nullopt, {{"ContentType", name}});
}

void SocialManager::LogRetention(const std::string& name, const std::string& param) {
    Platform::Social().LogAppEvent(SocialSdk::kEventViewedContent, std::nullopt,
                                   {{"ContentType", name}, {"Description", param}});
}

// Shares its event with LogRetention and differs only in the parameters: type 3 is sent as
// ContentType "3".
void SocialManager::LogCustomCohort(int type, const std::string& filterName) {
    Platform::Social().LogAppEvent(SocialSdk::kEventViewedContent, std::nullopt,
                                   {{"ContentType", std::to_string(type)}, {"Description", filterName}});
}
