/*
 * Keeps one process-wide map from type names to a factory and a subclass test. Registrars fill it
 * through Register, Create builds a component from its name, and Matches asks the stored test, so
 * that a reference to a base type also accepts its subclasses.
 */
#include "engine/TypeRegistry.h"

#include <map>

#include "engine/Debug.h"

namespace {
// Filled by static registrars before main and read-only afterwards.
std::map<std::string, TypeRegistry::Entry, std::less<>>& Table() {
    // A function-local static is built on first use, so a registrar in another source file can run
    // before this file's own statics exist. The transparent std::less lets Find search by
    // string_view without making a string.
    static std::map<std::string, TypeRegistry::Entry, std::less<>> table = [] {
        std::map<std::string, TypeRegistry::Entry, std::less<>> t;
        // Handle<Component> fields take any component; the base is never made by name.
        t["Component"] = TypeRegistry::Entry{"Component", nullptr, [](const Component*) { return true; }};
        return t;
    }();
    return table;
}
}  // namespace

bool TypeRegistry::Register(std::string name, Factory factory, IsA isA) {
    auto& table = Table();
    if (table.count(name)) Debug::LogWarning("Component type registered twice: " + name);
    Entry entry{name, std::move(factory), isA};
    // A repeated name replaces the earlier entry after the warning.
    table[name] = std::move(entry);
    return true;
}

const TypeRegistry::Entry* TypeRegistry::Find(std::string_view name) {
    auto& table = Table();
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

std::unique_ptr<Component> TypeRegistry::Create(std::string_view name) {
    const Entry* entry = Find(name);
    if (!entry) {
        Debug::LogWarning("Unknown component type: " + std::string(name));
        return nullptr;
    }
    if (!entry->factory) {
        Debug::LogWarning("Component type cannot be made by name: " + std::string(name));
        return nullptr;
    }
    return entry->factory();
}

bool TypeRegistry::Matches(const Component* component, std::string_view typeName) {
    if (!component) return false;
    if (const Entry* entry = Find(typeName); entry && entry->isA) return entry->isA(component);
    return component->TypeName() == typeName;
}
