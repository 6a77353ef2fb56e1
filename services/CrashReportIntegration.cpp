/*
 * Writes user data to the engine's crash metadata at once, and passes the user id on to the
 * platform receiver when that path is open.
 */
#include "services/CrashReportIntegration.h"

#include "engine/GameObject.h"
#include "engine/Services.h"
#include "platform/CrashReporter.h"
#include "platform/Platform.h"
#include "services/AppPlatformManager.h"
#include "services/PlatformCrashReportIntegration.h"

CrashReportIntegration* CrashReportIntegration::Instance() {
    return Services::Get<CrashReportIntegration>();
}

PlatformCrashReportIntegration* CrashReportIntegration::receiver() const {
    return _platform.Get();
}

// The flag keeps a second call from adding another receiver.
void CrashReportIntegration::Initialize() {
    if (initialize) return;
    _platform = gameObject()->AddComponent<PlatformCrashReportIntegration>();
    initialize = true;
}

void CrashReportIntegration::LogUserId(const std::string& userId) {
    // Set before any test, so the id is in the metadata even when the SDK is not ready. The
    // platform receiver misses an id logged too early, since nothing here repeats it.
    Platform::Crash().SetMetadata(kUserId, userId);
    if (!initialize) return;
    AppPlatformManager* sdk = AppPlatformManager::Instance();
    if (sdk && sdk->IsInit())
        if (auto* p = _platform.Get()) p->LogUserId(userId);
}

void CrashReportIntegration::LogUserPermission(const std::string& permission) {
    Platform::Crash().SetMetadata(kUserPermission, permission);
}
