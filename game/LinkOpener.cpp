/*
 * Opens a URL and shows the caller's fallback text if that fails, at once in Open or later, when
 * Update finds the URL among the opener's reported failures. Open queues a watch only if the
 * service is registered, and still returns true without one.
 */
#include "game/LinkOpener.h"

#include <algorithm>

#include "engine/Services.h"
#include "engine/Time.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "services/ServiceHooks.h"

void LinkOpener::Tell(const std::string& text) {
    ServiceHooks::ShowInstantMessage(text, kMessageSeconds);
}

bool LinkOpener::Open(const std::string& url, const std::string& otherwise) {
    if (url.empty() || !Platform::Urls().OpenURL(url)) {
        Tell(otherwise);
        return false;
    }
    if (LinkOpener* self = Services::Get<LinkOpener>()) {
        const double now = Time::unscaledTime();
        self->_watching.push_back({url, otherwise, now + kWatchSeconds});
        self->_nextCheck = now + kCheckInterval;
    }
    return true;
}

void LinkOpener::Update() {
    if (_watching.empty()) return;
    const double now = Time::unscaledTime();
    if (now < _nextCheck) return;
    _nextCheck = now + kCheckInterval;
    for (const std::string& failed : Platform::Urls().TakeFailed()) {
        // One report uses up one watch, the oldest for that URL.
        auto it =
            std::find_if(_watching.begin(), _watching.end(), [&](const Watch& w) { return w.url == failed; });
        if (it == _watching.end()) continue;
        Tell(it->otherwise);
        _watching.erase(it);
    }
    // Expiry comes last, so a failure found in this pass still gets its message.
    std::erase_if(_watching, [now](const Watch& w) { return now >= w.until; });
}
