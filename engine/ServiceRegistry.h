// The program's long-lived services, found by their type. The program makes
// each one once at start-up, in one visible order (app/AppServices), and hands
// it in here; nothing is made on demand. Asking for a service that was not
// built is one warning line (once per type) and null.
//
// Per-scene managers (the popup stack on "PopupRoot", the message boxes, ...)
// are children of each scene's "Root". The program registers, in the same
// order, how each is found in the scene and how it is made there; a scene then
// gets its own on the first ask. A per-scene manager nobody registered is
// null with the same warning.
//
// The engine keeps one registry (Engine::services()); the services themselves
// are components on objects kept across scene loads, so the world owns them and
// the registry holds handles: a service destroyed with the world is null.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

class ServiceRegistry {
  public:
    // Hands in the service of type T, made by the program. A second one of the
    // same type replaces the first (a test's fake put in place of the real one).
    template <class T>
    void Add(T* service) {
        Entry& e = At(Key<T>(), T::kTypeName);
        e.service = Handle<Component>(service);
        e.find = nullptr;
        e.make = nullptr;
    }

    // Registers a per-scene manager: `find` looks for the one of the loaded
    // scene, `make` makes it there.
    template <class T>
    void AddPerScene(std::function<T*()> find, std::function<T*()> make) {
        Entry& e = At(Key<T>(), T::kTypeName);
        e.service.Reset();
        e.find = [find = std::move(find)]() -> Component* { return find(); };
        e.make = [make = std::move(make)]() -> Component* { return make(); };
    }

    // The service of type T; null, with a warning the first time, when it was
    // not built or has gone. Quiet while and after the engine shuts down.
    template <class T>
    T* Get() {
        return static_cast<T*>(Resolve(Key<T>(), T::kTypeName, true));
    }
    // The same without making a per-scene manager that the scene has not got
    // yet, and without a warning.
    template <class T>
    T* Find() {
        return static_cast<T*>(Resolve(Key<T>(), T::kTypeName, false));
    }
    template <class T>
    bool Has() const {
        return Index(Key<T>()) >= 0;
    }

    // The names of the services and per-scene managers in the order they were
    // handed in.
    std::vector<std::string> Order() const;
    // The engine's shutdown: forgets every service; from then on every ask is
    // null without a warning, as nothing runs any more that could want one.
    void Close();

  private:
    using TypeKey = const void*;
    template <class T>
    static TypeKey Key() {
        static const char key = 0;
        return &key;
    }
    struct Entry {
        TypeKey key = nullptr;
        std::string name;
        Handle<Component> service;
        std::function<Component*()> find;
        std::function<Component*()> make;
        bool warned = false;
    };
    int Index(TypeKey key) const;
    Entry& At(TypeKey key, const char* name);
    Component* Resolve(TypeKey key, const char* name, bool make);
    void Warn(Entry* entry, const char* name, const char* what);

    std::vector<Entry> _entries;
    std::vector<std::string> _warnedMissing;  // types asked for that were never registered
    bool _closed = false;
};
