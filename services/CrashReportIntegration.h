// Attaches user information to crash reports: metadata of the engine's
// crash-report handler and, once the app-platform SDK is ready, its crash
// service through PlatformCrashReportIntegration.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

class PlatformCrashReportIntegration;

class CrashReportIntegration : public Component {
    QD_COMPONENT(CrashReportIntegration)
  public:
    static constexpr const char* kUserId = "user_id";
    static constexpr const char* kUserPermission = "user_permission";

    // The one built at start-up (app/AppServices); null, with a warning, when none was.
    static CrashReportIntegration* Instance();

    bool initialize = false;

    void Initialize();
    void StartSession() {}
    void LogUserId(const std::string& userId);
    void LogUserPermission(const std::string& permission);

    PlatformCrashReportIntegration* receiver() const;

  private:
    Handle<PlatformCrashReportIntegration> _platform;
};
