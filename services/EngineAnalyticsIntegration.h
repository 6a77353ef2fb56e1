// The engine analytics receiver of AnalyticsIntegration: maps each call to
// the engine analytics service's events, or drops it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"

class EngineAnalyticsIntegration : public Component {
    QD_COMPONENT(EngineAnalyticsIntegration)
  public:
    // The engine's service needs no set-up.
    void Initialize() {}
    void StopSession();
    void LogUserId(const std::string& userId);
    void LogGender(char gender);
    void LogBirthYear(int birthYear);
    void LogScreen(const std::string& title);
    void LogTransaction(const std::string& productId, double price, const std::string& currency,
                        const std::string& receipt, const std::string& signature);
    void LogItem(const std::string& name, const std::string& sku, const std::string& category, double price,
                 int64_t quantity, const std::string& currency, const std::string& signature);
    void LogFirstTimeExperience(const std::string& name);
    void LogRetention(const std::string& name);
    void LogRetention(const std::string& name, const std::string& param);
    void LogCustomCohort(int type, const std::string& filterName);
};
