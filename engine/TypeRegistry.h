// Component types by name, for template and scene files and for cloning.
//
// Register a component class once, in its .cpp:
//
//   QD_REGISTER_COMPONENT(BoardManager)
//
// The class needs QD_COMPONENT(Class) in its body (for its type name). A class
// that cannot be default-constructed (abstract bases, classes with constructor
// arguments) may be registered too: it then has no factory, but references to
// it ("Handle<UIWidget>") still match its subclasses when files are read.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Component.h"

class TypeRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using IsA = bool (*)(const Component*);

    struct Entry {
        std::string name;
        Factory factory;  // empty when the type cannot be made by name
        IsA isA = nullptr;
    };

    // Returns true so it can initialise a static registrar.
    static bool Register(std::string name, Factory factory, IsA isA);
    static const Entry* Find(std::string_view name);
    // A new component of the named type, or null (logged) when unknown or not constructible.
    static std::unique_ptr<Component> Create(std::string_view name);
    // Whether `component` is of the named type or a subclass of it. Types not
    // registered match by their exact type name only.
    static bool Matches(const Component* component, std::string_view typeName);
};

namespace qd_detail {
template <class T>
bool RegisterComponentType() {
    TypeRegistry::Factory factory;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        factory = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    return TypeRegistry::Register(T::kTypeName, std::move(factory),
                                  [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
}
}  // namespace qd_detail

#define QD_REGISTER_CONCAT_(a, b) a##b
#define QD_REGISTER_CONCAT(a, b) QD_REGISTER_CONCAT_(a, b)
#define QD_REGISTER_COMPONENT(Class)                                              \
    namespace {                                                                   \
    [[maybe_unused]] const bool QD_REGISTER_CONCAT(qd_registered_, __COUNTER__) = \
        ::qd_detail::RegisterComponentType<Class>();                              \
    }
