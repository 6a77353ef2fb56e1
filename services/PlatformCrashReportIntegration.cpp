/*
 * Passes the user id and custom keys to the app-platform SDK's crash service, but only while
 * AppPlatformManager exists and reports itself initialised; earlier calls are dropped, not queued.
 */
#include "services/PlatformCrashReportIntegration.h"

#include "platform/AppPlatformSdk.h"
#include "platform/Platform.h"
#include "services/AppPlatformManager.h"

namespace {
bool SdkReady() {
    AppPlatformManager* m = AppPlatformManager::Instance();
    return m && m->IsInit();
}
}  // namespace

void PlatformCrashReportIntegration::LogUserId(const std::string& userId) {
    if (SdkReady()) Platform::AppPlatform().SetCrashUserId(userId);
}

void PlatformCrashReportIntegration::SetCustomKey(const std::string& key, const std::string& value) {
    if (SdkReady()) Platform::AppPlatform().SetCrashCustomKey(key, value);
}
