// The engine's analytics service: custom events with parameters, user
// properties and transactions.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

class EngineAnalyticsService {
  public:
    enum class Gender : int { Male = 0, Female = 1, Unknown = 2 };

    virtual ~EngineAnalyticsService() = default;

    // `params` is a JSON object of strings and numbers.
    virtual void CustomEvent(const std::string& name, const nlohmann::json& params) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetUserGender(Gender gender) = 0;
    virtual void SetUserBirthYear(int birthYear) = 0;
    virtual void Transaction(const std::string& productId, double price, const std::string& currency,
                             const std::string& receipt, const std::string& signature) = 0;
};
