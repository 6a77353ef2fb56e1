// Desktop analytics: each call becomes one JSON line appended to
// "analytics.ndjson" in the data folder:
//   {"kind":"event","name":"sceneChange","params":{"sceneName":"Game"},"frame":12,"time":1700000000000}
// kind is "event", "userId", "gender", "birthYear" or "transaction"; time is
// wall-clock milliseconds since 1970, frame the engine frame count (0 without
// an engine).
#pragma once

#include <string>

#include "platform/EngineAnalyticsService.h"

class DesktopEngineAnalytics : public EngineAnalyticsService {
  public:
    static constexpr const char* kFileName = "analytics.ndjson";

    // `folder` empty: the data folder of the current engine at each write.
    explicit DesktopEngineAnalytics(std::string folder = "") : _folder(std::move(folder)) {}

    void CustomEvent(const std::string& name, const nlohmann::json& params) override;
    void SetUserId(const std::string& userId) override;
    void SetUserGender(Gender gender) override;
    void SetUserBirthYear(int birthYear) override;
    void Transaction(const std::string& productId, double price, const std::string& currency,
                     const std::string& receipt, const std::string& signature) override;

    // The file written to ("" when there is no folder).
    std::string FilePath() const;

  private:
    void Append(const std::string& kind, const std::string& name, const nlohmann::json& params);

    std::string _folder;
};
