/*
 * Handles each call at once and hands its details to Record together with the _log flag;
 * completion callbacks run before the call returns.
 */
#include "platform/DesktopSocialSdk.h"

void DesktopSocialSdk::Init(InitDone onInitComplete, VisibilityChanged onVisibility) {
    _visibility = std::move(onVisibility);
    // Set before the callback, so IsInitialized is already true inside onInitComplete.
    _initialized = true;
    Record("init", "", {}, _log);
    if (onInitComplete) onInitComplete();
}

void DesktopSocialSdk::ActivateApp() {
    Record("activateApp", "", {}, _log);
}

void DesktopSocialSdk::FetchDeferredAppLinkData(std::function<void(const std::string& url)> done) {
    Record("fetchDeferredAppLink", "", {}, _log);
    if (done) done("");
}

void DesktopSocialSdk::LogPurchase(float amount, const std::string& currency, const nlohmann::json& params) {
    // Null params become an empty object, so the record has a "params" entry in that case too.
    Record("purchase", currency,
           {{"amount", amount}, {"params", params.is_null() ? nlohmann::json::object() : params}}, _log);
}

void DesktopSocialSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                   const nlohmann::json& params) {
    nlohmann::json p = {{"params", params.is_null() ? nlohmann::json::object() : params}};
    // The key is left out when no sum was given, which keeps a missing value distinct from 0.
    if (valueToSum) p["valueToSum"] = *valueToSum;
    Record("appEvent", name, p, _log);
}
