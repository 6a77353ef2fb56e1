/*
 * Answers permission questions from two settings lists, which are looked up again on each call.
 * Nothing is remembered between calls, so a request changes no state, and a name on neither list
 * counts as granted.
 */
#include "platform/DesktopPermissions.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/Settings.h"

namespace {
bool Listed(const char* key, const std::string& permission) {
    const auto list = Settings::GetList(key);
    return std::find(list.begin(), list.end(), permission) != list.end();
}
}  // namespace

bool DesktopPermissions::IsGranted(const std::string& permission) const {
    return !Listed("permissions.denied", permission) && !Listed("permissions.ask", permission);
}

Permissions::RequestResult DesktopPermissions::Request(const std::string& permission) {
    // The denied list is checked first, so a name on both lists gives DeniedForever, not
    // MayAskAgain.
    if (Listed("permissions.denied", permission)) return RequestResult::DeniedForever;
    if (Listed("permissions.ask", permission)) return RequestResult::MayAskAgain;
    return RequestResult::Granted;
}

void DesktopPermissions::OpenAppSettings() {
    Debug::Log("Permissions: the application settings page would open");
}
