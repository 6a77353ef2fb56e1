// The one front for the game's analytics. Every call writes a trace line;
// once Initialize has run, calls are forwarded to the engine analytics
// receiver and, while its SDK is initialised, to the social-network receiver.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

class EngineAnalyticsIntegration;

class AnalyticsIntegration : public Component {
    QD_COMPONENT(AnalyticsIntegration)
  public:
    enum class eCurrency : int { KRW = 0, USD = 1, JPY = 2 };
    static const char* CurrencyName(eCurrency currency);

    // The one built at start-up (app/AppServices); null, with a warning, when none was.
    static AnalyticsIntegration* Instance();

    bool initialize = false;

    void Initialize();
    void StartSession();
    void StopSession();
    void LogUserId(const std::string& userId);
    void LogUserLevel(int userLevel);
    void LogUserFriendCount(int friendCount);
    void LogGender(char gender);
    void LogBirthYear(int birthYear);
    void LogScreen(const std::string& title);
    void LogTransaction(const std::string& productId, double price, eCurrency currency,
                        const std::string& receipt, const std::string& signature,
                        const std::string& transactionId);
    void LogItem(const std::string& name, const std::string& sku, const std::string& category, double price,
                 int64_t quantity, eCurrency currency, const std::string& signature);
    void LogFirstTimeExperience(const std::string& name);
    void LogRetention(const std::string& name);
    void LogRetention(const std::string& name, const std::string& param);
    void LogCustomCohort(int type, const std::string& filterName);
    void LogTiming(const std::string& category, int64_t interval);
    void LogTiming(const std::string& category, int64_t interval, const std::string& name);
    void LogTiming(const std::string& category, int64_t interval, const std::string& name,
                   const std::string& label);
    void LogEvent(const std::string& category, const std::string& action, const std::string& label,
                  int64_t value);

    EngineAnalyticsIntegration* engineReceiver() const;

  private:
    EngineAnalyticsIntegration* Forward() const;
    static class SocialManager* Social();

    Handle<EngineAnalyticsIntegration> _engineAnalytics;
};
