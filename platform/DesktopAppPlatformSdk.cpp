/*
 * Records each call through ServiceRecorder and reports the dependencies as available. Nothing is
 * looked up, so the callback runs inside CheckAndFixDependenciesAsync, before that call returns.
 */
#include "platform/DesktopAppPlatformSdk.h"

void DesktopAppPlatformSdk::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // Recorded before the callback runs, so this entry precedes whatever the callback records; an
    // empty callback is accepted.
    Record("dependencies", Name(DependencyStatus::Available));
    if (done) done(DependencyStatus::Available);
}

void DesktopAppPlatformSdk::SetAnalyticsCollectionEnabled(bool enabled) {
    Record("analyticsCollection", enabled ? "on" : "off");
}

void DesktopAppPlatformSdk::SetLogLevel(LogLevel level) {
    Record("logLevel", std::to_string(static_cast<int>(level)));
}

void DesktopAppPlatformSdk::SetCrashUserId(const std::string& userId) {
    Record("crashUserId", userId);
}

void DesktopAppPlatformSdk::SetCrashCustomKey(const std::string& key, const std::string& value) {
    Record("crashCustomKey", key, {{"value", value}});
}
