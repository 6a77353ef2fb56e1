/*
 * Keeps one process-wide instance whose handlers are stored under rising ids and are called, in
 * the order they were added, for each delivered response.
 */
#include "platform/RemoteSettings.h"

RemoteSettings& RemoteSettings::Instance() {
    static RemoteSettings instance;
    return instance;
}

int RemoteSettings::AddFetchCompleted(Handler handler) {
    const int id = _nextId++;
    _handlers.emplace_back(id, std::move(handler));
    return id;
}

void RemoteSettings::RemoveFetchCompleted(int id) {
    for (auto it = _handlers.begin(); it != _handlers.end(); ++it)
        if (it->first == id) {
            _handlers.erase(it);
            return;
        }
}

void RemoteSettings::FetchConfigs(const FetchAttributes& attributes) {
    // Nothing is answered from here; handlers run when Deliver is called.
    ++_fetchCount;
    _lastAttributes = attributes;
}

void RemoteSettings::Deliver(const ConfigResponse& response) {
    auto handlers = _handlers;  // a handler may unregister itself
    for (auto& [id, handler] : handlers) handler(response);
}
