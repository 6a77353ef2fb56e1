/*
 * Translates analytics calls into calls of the engine's analytics service and keeps no state of
 * its own. User id, gender, birth year and transactions go to dedicated service methods, while the
 * rest become custom events with a fixed name and a small set of named parameters. Event names and
 * parameter keys are what the collected data is sorted by, so renaming one separates new records
 * from old ones.
 */
#include "services/EngineAnalyticsIntegration.h"

#include "platform/EngineAnalyticsService.h"
#include "platform/Platform.h"

void EngineAnalyticsIntegration::StopSession() {
    Platform::EngineAnalytics().CustomEvent("stopSession", {{"stopSession", ""}});
}

void EngineAnalyticsIntegration::LogUserId(const std::string& userId) {
    Platform::EngineAnalytics().SetUserId(userId);
}

void EngineAnalyticsIntegration::LogGender(char gender) {
    using Gender = EngineAnalyticsService::Gender;
    // The number of the character counts, not a letter: 0 is male, 1 is female, and anything else,
    // such as 'M' with code 77, becomes Unknown.
    const int code = static_cast<int>(gender);
    Platform::EngineAnalytics().SetUserGender(code == 0   ? Gender::Male
                                              : code == 1 ? Gender::Female
                                                          : Gender::Unknown);
}

void EngineAnalyticsIntegration::LogBirthYear(int birthYear) {
    Platform::EngineAnalytics().SetUserBirthYear(birthYear);
}

void EngineAnalyticsIntegration::LogScreen(const std::string& title) {
    // An exact, case-sensitive match: "Loading" sends nothing, while a title such as "Loading2" is
    // still reported.
    if (title == "Loading") return;
    Platform::EngineAnalytics().CustomEvent("sceneChange", {{"sceneName", title}});
}

void EngineAnalyticsIntegration::LogTransaction(const std::string& productId, double price,
                                                const std::string& currency, const std::string& receipt,
                                                const std::string& signature) {
    Platform::EngineAnalytics().Transaction(productId, price, currency, receipt, signature);
}

void EngineAnalyticsIntegration::LogItem(const std::string& name, const std::string& sku,
                                         const std::string& category, double price, int64_t quantity,
                                         const std::string& currency, const std::string& signature) {
    // Price and quantity are passed as numbers, not text; the signature argument is what appears
    // under "transactionId".
    Platform::EngineAnalytics().CustomEvent("buyItem", {{"transactionId", signature},
                                                        {"name", name},
                                                        {"sku", sku},
                                                        {"category", category},
                                                        {"price", price},
                                                        {"quantity", quantity},
                                                        {"currency", currency}});
}

void EngineAnalyticsIntegration::LogFirstTimeExperience(const std::string& name) {
    Platform::EngineAnalytics().CustomEvent("FirstTimeExperience", {{"Action", name}});
}

void EngineAnalyticsIntegration::LogRetention(const std::string& name) {
    Platform::EngineAnalytics().CustomEvent("Retention", {{"Action", name}});
}

void EngineAnalyticsIntegration::LogRetention(const std::string& name, const std::string& param) {
    // Shares its event name with the one-argument form, so both land in one event and differ only
    // by the added Label.
    Platform::EngineAnalytics().CustomEvent("Retention", {{"Action", name}, {"Label", param}});
}

void EngineAnalyticsIntegration::LogCustomCohort(int type, const std::string& filterName) {
    Platform::EngineAnalytics().CustomEvent("Cohort", {{"Type", std::to_string(type)}, {"Name", filterName}});
}
