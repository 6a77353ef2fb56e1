// The app-platform SDK: an asynchronous dependency check, analytics
// collection, its log level, and its crash service (user id, custom keys).
#pragma once

#include <functional>
#include <string>

class AppPlatformSdk {
  public:
    enum class DependencyStatus : int {
        Available = 0,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavailableMissing,
        UnavailablePermission,
        UnavailableUpdateRequired,
        UnavailableUpdating,
        UnavailableOther,
    };
    enum class LogLevel : int { Verbose = 0, Debug, Info, Warning, Error, Assert };

    virtual ~AppPlatformSdk() = default;

    // `done` is called once, on the main thread, with the result.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetLogLevel(LogLevel level) = 0;
    virtual void SetCrashUserId(const std::string& userId) = 0;
    virtual void SetCrashCustomKey(const std::string& key, const std::string& value) = 0;

    static const char* Name(DependencyStatus status);
};
