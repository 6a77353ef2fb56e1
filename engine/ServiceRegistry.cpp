/*
 * Looks up services by type key in a list kept in registration order. Resolve does the work behind
 * Get and Find: it returns a held component, or finds a per-scene one and makes it if asked. Close
 * empties the list and makes later lookups return null.
 */
#include "engine/ServiceRegistry.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/Engine.h"

namespace {
// False without a current engine, so warnings still appear then.
bool ShuttingDown() {
    return Engine::HasCurrent() && Engine::Current().world().shuttingDown();
}
}  // namespace

std::vector<std::string> ServiceRegistry::Order() const {
    std::vector<std::string> names;
    names.reserve(_entries.size());
    for (const Entry& e : _entries) names.push_back(e.name);
    return names;
}

void ServiceRegistry::Close() {
    _entries.clear();
    _warnedMissing.clear();
    _closed = true;
}

int ServiceRegistry::Index(TypeKey key) const {
    for (size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].key == key) return static_cast<int>(i);
    return -1;
}

// Registering a type again reuses its entry and keeps its place in the order. The reference holds
// only until another entry is added.
ServiceRegistry::Entry& ServiceRegistry::At(TypeKey key, const char* name) {
    if (int i = Index(key); i >= 0) return _entries[static_cast<size_t>(i)];
    Entry& e = _entries.emplace_back();
    e.key = key;
    e.name = name;
    return e;
}

// An entry remembers its own warning; types without one are remembered by name.
void ServiceRegistry::Warn(Entry* entry, const char* name, const char* what) {
    if (entry) {
        if (entry->warned) return;
        entry->warned = true;
    } else {
        if (std::find(_warnedMissing.begin(), _warnedMissing.end(), name) != _warnedMissing.end()) return;
        _warnedMissing.emplace_back(name);
    }
    Debug::LogWarning(std::string("Service ") + name + " " + what);
}

Component* ServiceRegistry::Resolve(TypeKey key, const char* name, bool make) {
    if (_closed) return nullptr;
    const int i = Index(key);
    if (i < 0) {
        if (make && !ShuttingDown()) Warn(nullptr, name, "was asked for before it was built; none is made");
        return nullptr;
    }
    Entry& e = _entries[static_cast<size_t>(i)];
    // An empty find marks a single long-lived service, which is never remade once its handle is
    // null.
    if (!e.find) {
        if (Component* c = e.service.Get()) return c;
        if (make && !ShuttingDown()) Warn(&e, name, "has gone; none is made in its place");
        return nullptr;
    }
    // Searched on each ask and not stored, so a new scene's manager is picked up.
    if (Component* c = e.find()) return c;
    if (!make || ShuttingDown()) return nullptr;
    return e.make();
}
