// The app-platform SDK's crash service, used once that SDK is ready.
#pragma once

#include <string>

#include "engine/Component.h"

class PlatformCrashReportIntegration : public Component {
    QD_COMPONENT(PlatformCrashReportIntegration)
  public:
    void LogUserId(const std::string& userId);
    void SetCustomKey(const std::string& key, const std::string& value);
};
