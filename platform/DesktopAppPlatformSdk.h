// Desktop app-platform SDK: every dependency is available at once; the other
// calls are logged and recorded.
#pragma once

#include "platform/AppPlatformSdk.h"
#include "platform/ServiceRecord.h"

class DesktopAppPlatformSdk : public AppPlatformSdk, public ServiceRecorder {
  public:
    DesktopAppPlatformSdk() : ServiceRecorder("AppPlatformSdk") {}

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetLogLevel(LogLevel level) override;
    void SetCrashUserId(const std::string& userId) override;
    void SetCrashCustomKey(const std::string& key, const std::string& value) override;
};
