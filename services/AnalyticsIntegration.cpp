/*
 * Passes each analytics call from one front to up to two receivers. Forward() is the gate: it
 * gives null until Initialize() has added the engine receiver and set the flag, so earlier calls
 * leave only their trace line. Purchases, items, first-time steps, retention and cohorts go on to
 * the social receiver as well, which Social() looks up afresh each time. User level, friend count,
 * timing and general events stop at the trace. The static initialiser at the end points the
 * framework's screen and timing hooks at whichever instance exists when a report comes in.
 */
#include "services/AnalyticsIntegration.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Services.h"
#include "framework/FrameworkHooks.h"
#include "framework/base/Log.h"
#include "services/EngineAnalyticsIntegration.h"
#include "services/SocialManager.h"

// The receivers take the currency as text, so the enum is turned into its three-letter code here.
// The results are string literals: callers may keep the pointer and must not free it.
const char* AnalyticsIntegration::CurrencyName(eCurrency currency) {
    switch (currency) {
        case eCurrency::KRW:
            return "KRW";
        case eCurrency::USD:
            return "USD";
        case eCurrency::JPY:
            return "JPY";
    }
    // Reached only when a number outside 0 to 2 was cast to eCurrency; 7, for example, is reported
    // as "USD".
    return "USD";
}

AnalyticsIntegration* AnalyticsIntegration::Instance() {
    return Services::Get<AnalyticsIntegration>();
}

EngineAnalyticsIntegration* AnalyticsIntegration::engineReceiver() const {
    return _engineAnalytics.Get();
}

// Callers must test the result: null means that Initialize() has not finished or that the handle
// no longer yields a receiver.
EngineAnalyticsIntegration* AnalyticsIntegration::Forward() const {
    return initialize ? _engineAnalytics.Get() : nullptr;
}

// The manager is not cached, so one that becomes initialised later is picked up by the next call
// without any step here.
SocialManager* AnalyticsIntegration::Social() {
    SocialManager* s = SocialManager::Find();
    return s && s->IsInit() ? s : nullptr;
}

// Repeated calls do nothing. Without that test a second run would add another receiver component
// to the same game object.
void AnalyticsIntegration::Initialize() {
    if (initialize) return;
    EngineAnalyticsIntegration* receiver = gameObject()->AddComponent<EngineAnalyticsIntegration>();
    receiver->Initialize();
    _engineAnalytics = receiver;
    // Only a mobile device outside the editor starts the social SDK from here. Elsewhere Social()
    // stays null unless other code initialises the manager.
    if (Application::isMobilePlatform() && !Application::isEditor())
        if (SocialManager* social = SocialManager::Instance()) social->Init();
    // Set after the handle is filled, so Forward() does not open before there is a receiver to
    // return.
    initialize = true;
    StartSession();
}

void AnalyticsIntegration::StartSession() {
    Log::Normal("Analytics - StartSession");
}

void AnalyticsIntegration::StopSession() {
    Log::Normal("Analytics - StopSession");
    if (auto* e = Forward()) e->StopSession();
}

void AnalyticsIntegration::LogUserId(const std::string& userId) {
    Log::Normal("Analytics - LogUserId");
    if (auto* e = Forward()) e->LogUserId(userId);
}

void AnalyticsIntegration::LogUserLevel(int /*userLevel*/) {
    Log::Normal("Analytics - LogUserLevel");
}

void AnalyticsIntegration::LogUserFriendCount(int /*friendCount*/) {
    Log::Normal("Analytics - LogUserFriendCount");
}

void AnalyticsIntegration::LogGender(char gender) {
    Log::Normal("Analytics - LogGender");
    if (auto* e = Forward()) e->LogGender(gender);
}

void AnalyticsIntegration::LogBirthYear(int birthYear) {
    Log::Normal("Analytics - LogBirthYear");
    if (auto* e = Forward()) e->LogBirthYear(birthYear);
}

void AnalyticsIntegration::LogScreen(const std::string& title) {
    Log::Normal("Analytics - LogScreen - " + title);
    // The loading screen is traced but not counted as a screen view. The match is exact, so
    // "loading" would be forwarded.
    if (title == "Loading") return;
    if (auto* e = Forward()) e->LogScreen(title);
}

// The early return covers both receivers: without the engine receiver the social one gets nothing
// either. The transaction id is accepted but not passed on.
void AnalyticsIntegration::LogTransaction(const std::string& productId, double price, eCurrency currency,
                                          const std::string& receipt, const std::string& signature,
                                          const std::string& /*transactionId*/) {
    Log::Normal("Analytics - LogTransaction");
    auto* e = Forward();
    if (!e) return;
    e->LogTransaction(productId, price, CurrencyName(currency), receipt, signature);
    if (auto* s = Social()) s->LogPurchase(price, CurrencyName(currency), productId);
}

void AnalyticsIntegration::LogItem(const std::string& name, const std::string& sku,
                                   const std::string& category, double price, int64_t quantity,
                                   eCurrency currency, const std::string& signature) {
    Log::Normal("Analytics - LogItem");
    auto* e = Forward();
    if (!e) return;
    e->LogItem(name, sku, category, price, quantity, CurrencyName(currency), signature);
    // The social receiver gets only the price and the signature; name, sku, category, quantity and
    // currency go to the engine receiver alone.
    if (auto* s = Social()) s->LogItem(price, signature);
}

void AnalyticsIntegration::LogFirstTimeExperience(const std::string& name) {
    Log::Normal("Analytics - LogFirstTimeExperience");
    auto* e = Forward();
    if (!e) return;
    e->LogFirstTimeExperience(name);
    if (auto* s = Social()) s->LogFirstTimeExperience(name);
}

void AnalyticsIntegration::LogRetention(const std::string& name) {
    Log::Normal("Analytics - LogRetention");
    auto* e = Forward();
    if (!e) return;
    e->LogRetention(name);
    if (auto* s = Social()) s->LogRetention(name);
}

void AnalyticsIntegration::LogRetention(const std::string& name, const std::string& param) {
    Log::Normal("Analytics - LogRetention");
    auto* e = Forward();
    if (!e) return;
    e->LogRetention(name, param);
    if (auto* s = Social()) s->LogRetention(name, param);
}

void AnalyticsIntegration::LogCustomCohort(int type, const std::string& filterName) {
    Log::Normal("Analytics - LogCustomCohort");
    auto* e = Forward();
    if (!e) return;
    e->LogCustomCohort(type, filterName);
    if (auto* s = Social()) s->LogCustomCohort(type, filterName);
}

// The three overloads only trace; the number at the end of the line tells which one was called.
void AnalyticsIntegration::LogTiming(const std::string& /*category*/, int64_t /*interval*/) {
    Log::Normal("Analytics - LogTiming 1");
}

void AnalyticsIntegration::LogTiming(const std::string& /*category*/, int64_t /*interval*/,
                                     const std::string& /*name*/) {
    Log::Normal("Analytics - LogTiming 2");
}

void AnalyticsIntegration::LogTiming(const std::string& /*category*/, int64_t /*interval*/,
                                     const std::string& /*name*/, const std::string& /*label*/) {
    Log::Normal("Analytics - LogTiming 3");
}

void AnalyticsIntegration::LogEvent(const std::string& /*category*/, const std::string& /*action*/,
                                    const std::string& /*label*/, int64_t /*value*/) {
    Log::Normal("Analytics - LogEvent");
}

namespace {
// The framework's screen and timing reports come here.
[[maybe_unused]] const bool kFrameworkHooksSet = [] {
    // This runs during static initialisation, when the component need not exist yet. It therefore
    // only installs the hooks, and each hook asks for the instance when it is called and drops the
    // report if there is none.
    FrameworkHooks& hooks = FrameworkHooks::Get();
    hooks.logScreen = [](const std::string& screen) {
        if (AnalyticsIntegration* a = AnalyticsIntegration::Instance()) a->LogScreen(screen);
    };
    // The scene takes the place of the name argument, so these reports arrive in the
    // three-argument LogTiming and are traced as "LogTiming 2".
    hooks.logTiming = [](const std::string& category, int64_t elapsedMs, const std::string& scene) {
        if (AnalyticsIntegration* a = AnalyticsIntegration::Instance())
            a->LogTiming(category, elapsedMs, scene);
    };
    // The value only gives the constant something to hold; running the lambda is what matters.
    return true;
}();
}  // namespace
