/*
 * Starts the app-platform SDK through an asynchronous dependency check; other services ask
 * IsInit() before they use the SDK.
 */
#include "services/AppPlatformManager.h"

#include "engine/Debug.h"
#include "engine/Services.h"
#include "platform/AppPlatformSdk.h"
#include "platform/Platform.h"

AppPlatformManager* AppPlatformManager::Instance() {
    return Services::Get<AppPlatformManager>();
}

// Calls made while the check runs, or after it succeeded, do nothing.
void AppPlatformManager::Init() {
    if (isInit || isProcessing) return;
    isProcessing = true;
    Handle<AppPlatformManager> self(this);
    Platform::AppPlatform().CheckAndFixDependenciesAsync([self](AppPlatformSdk::DependencyStatus status) {
        // The answer may come after the component is gone, in which case the SDK is left
        // unconfigured.
        AppPlatformManager* m = self.Get();
        if (!m) return;
        if (status == AppPlatformSdk::DependencyStatus::Available) {
            Debug::Log("AppPlatformManager: all dependencies are available");
            AppPlatformSdk& sdk = Platform::AppPlatform();
            sdk.SetAnalyticsCollectionEnabled(true);
            sdk.SetLogLevel(AppPlatformSdk::LogLevel::Debug);
            m->isInit = true;
        } else {
            Debug::LogError(std::string("AppPlatformManager: could not resolve all dependencies: ") +
                            AppPlatformSdk::Name(status));
        }
        // Cleared on both outcomes: after a failure Init() can be called again, while after a
        // success isInit blocks it.
        m->isProcessing = false;
    });
}
