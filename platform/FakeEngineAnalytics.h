// Test stand-in of the engine analytics service: keeps every call.
#pragma once

#include "platform/EngineAnalyticsService.h"
#include "platform/ServiceRecord.h"

// Turns analytics calls of different signatures into one form of ServiceRecorder record: a kind,
// one main value as text and optional JSON details. A test then looks through one list of records
// instead of a field per call.
class FakeEngineAnalytics : public EngineAnalyticsService, public ServiceRecorder {
  public:
    FakeEngineAnalytics() : ServiceRecorder("FakeEngineAnalytics") {}

    void CustomEvent(const std::string& name, const nlohmann::json& params) override {
        // Null params are stored as an empty object, so an event without details can be read like
        // one with them.
        Record("event", name, params.is_null() ? nlohmann::json::object() : params, false);
    }
    void SetUserId(const std::string& userId) override { Record("userId", userId, {}, false); }
    void SetUserGender(Gender gender) override {
        // The enum is kept as its number in text form, so compare with digits, not with a name.
        Record("gender", std::to_string(static_cast<int>(gender)), {}, false);
    }
    void SetUserBirthYear(int birthYear) override {
        Record("birthYear", std::to_string(birthYear), {}, false);
    }
    void Transaction(const std::string& productId, double price, const std::string& currency,
                     const std::string& receipt, const std::string& signature) override {
        Record("transaction", productId,
               {{"price", price}, {"currency", currency}, {"receipt", receipt}, {"signature", signature}},
               false);
    }
};
