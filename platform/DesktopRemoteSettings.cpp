/*
 * Builds the answer to a fetch from local settings and passes it to Complete from a zero-delay
 * timer, so FetchConfigs returns before the answer arrives. The settings are read when the timer
 * fires, not when the fetch is made.
 */
#include "platform/DesktopRemoteSettings.h"

#include "engine/Debug.h"
#include "engine/Settings.h"
#include "platform/PlatformTimer.h"

void DesktopRemoteSettings::FetchConfigs(const RemoteUserAttributes& /*user*/,
                                         const RemoteAppAttributes& /*app*/) {
    std::weak_ptr<bool> alive = _alive;
    PlatformTimer::After(0.0f, [this, alive] {
        if (!alive.lock()) return;
        const std::string assignment = Settings::Get("remote.assignmentId");
        const auto items = Settings::GetList("remote.bools");
        if (assignment.empty() && items.empty()) {
            Complete(ConfigOrigin::Default);
            return;
        }
        std::map<std::string, bool> bools;
        for (const std::string& item : items) {
            // Only the first '=' splits the item. Without one, eq is npos, so the whole item
            // becomes the key and "Event1" means the same as "Event1=true"; "Other=0" gives false.
            // If a key is listed twice, its last valid value wins.
            const size_t eq = item.find('=');
            const std::string key = item.substr(0, eq);
            const std::string value = eq == std::string::npos ? "true" : item.substr(eq + 1);
            if (value == "true" || value == "1")
                bools[key] = true;
            else if (value == "false" || value == "0")
                bools[key] = false;
            else
                Debug::LogWarning("Remote settings: " + item + " is not key=true or key=false; skipped");
        }
        Complete(ConfigOrigin::Remote, assignment, std::move(bools));
    });
}
