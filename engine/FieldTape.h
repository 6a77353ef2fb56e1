// A component's fields as read once from a template file, kept as values, so
// that later instances of the template take them without parsing text again.
//
// The recorder reads the fields from XML as XmlFieldReader does (the first
// instance is built exactly as before) and keeps, in call order, each field's
// name, whether the file gave it, and the value read: object and component
// references as numbers into the new tree, assets with what they resolved to.
// The player hands the values back in the same order. A component whose
// Serialize asks for other fields than were recorded (it branched on something
// outside its fields) makes the player fail; its caller then reads that
// component from XML again.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/FieldArchive.h"
#include "engine/XmlFieldReader.h"

class FieldTape {
  public:
    // An object reference: its pre-order number in the tree; -1 for one
    // outside the tree (a copy of a live object keeps those as they are) or none.
    struct ObjectRef {
        int number = -1;
        ObjectId outside;
    };
    struct ObjectRefs {
        std::vector<ObjectRef> refs;
    };
    // A component reference: object number and index among its components.
    struct ComponentRef {
        int object = -1, index = -1;
        ObjectId outside;
    };
    using Value = std::variant<bool, int, float, std::string, glm::vec2, glm::vec3, glm::vec4,
                               std::vector<int>, std::vector<float>, std::vector<std::string>, AssetRef,
                               ObjectRef, ObjectRefs, ComponentRef>;
    struct Entry {
        const char* name;  // the component's own literal
        bool present;      // the file gave this field
        Value value;
    };

    std::vector<Entry> entries;
};

class FieldTapeRecorder : public XmlFieldReader {
  public:
    FieldTapeRecorder(pugi::xml_node element, const ObjectTreeContext& context, FieldTape& tape)
        : XmlFieldReader(element, context), _node(element), _treeContext(context), _tape(tape) {}

    void Field(const char* name, bool& v) override;
    void Field(const char* name, int& v) override;
    void Field(const char* name, float& v) override;
    void Field(const char* name, std::string& v) override;
    void Field(const char* name, glm::vec2& v) override;
    void Field(const char* name, glm::vec3& v) override;
    void Field(const char* name, glm::vec4& v) override;
    void Field(const char* name, std::vector<int>& v) override;
    void Field(const char* name, std::vector<float>& v) override;
    void Field(const char* name, std::vector<std::string>& v) override;
    void Field(const char* name, AssetRef& v) override;
    void Field(const char* name, Handle<GameObject>& v) override;
    void Field(const char* name, std::vector<Handle<GameObject>>& v) override;
    void ComponentField(const char* name, ObjectId& id, const char* typeName) override;
    using FieldArchive::Field;

  private:
    bool HasAttribute(const char* name) const;
    bool HasList(const char* name) const;
    template <class T>
    void Keep(const char* name, bool present, const T& v) {
        _tape.entries.push_back({name, present, FieldTape::Value(v)});
    }

    pugi::xml_node _node;
    const ObjectTreeContext& _treeContext;
    FieldTape& _tape;
};

// Records the fields of a live component as they are, for a copy of its tree
// (`context` holds the tree's objects and components in pre-order).
class FieldTapeCapture : public FieldArchive {
  public:
    FieldTapeCapture(const ObjectTreeContext& context, FieldTape& tape) : _context(context), _tape(tape) {}

    void Field(const char* name, bool& v) override { Keep(name, v); }
    void Field(const char* name, int& v) override { Keep(name, v); }
    void Field(const char* name, float& v) override { Keep(name, v); }
    void Field(const char* name, std::string& v) override { Keep(name, v); }
    void Field(const char* name, glm::vec2& v) override { Keep(name, v); }
    void Field(const char* name, glm::vec3& v) override { Keep(name, v); }
    void Field(const char* name, glm::vec4& v) override { Keep(name, v); }
    void Field(const char* name, std::vector<int>& v) override { Keep(name, v); }
    void Field(const char* name, std::vector<float>& v) override { Keep(name, v); }
    void Field(const char* name, std::vector<std::string>& v) override { Keep(name, v); }
    void Field(const char* name, AssetRef& v) override { Keep(name, v); }
    void Field(const char* name, Handle<GameObject>& v) override;
    void Field(const char* name, std::vector<Handle<GameObject>>& v) override;
    void ComponentField(const char* name, ObjectId& id, const char* typeName) override;
    using FieldArchive::Field;

  private:
    FieldTape::ObjectRef Ref(ObjectId id) const;
    template <class T>
    void Keep(const char* name, const T& v) {
        _tape.entries.push_back({name, true, FieldTape::Value(v)});
    }

    const ObjectTreeContext& _context;
    FieldTape& _tape;
};

class FieldTapePlayer : public FieldArchive {
  public:
    // `objects` and `components` are the new tree's, in the recorded tree's order.
    FieldTapePlayer(const FieldTape& tape, const std::vector<GameObject*>& objects,
                    const std::vector<std::vector<Component*>>& components)
        : _tape(tape), _objects(objects), _components(components) {}

    // False when the fields asked for were not the ones recorded.
    bool ok() const { return !_failed && _next == _tape.entries.size(); }

    void Field(const char* name, bool& v) override { Play(name, v); }
    void Field(const char* name, int& v) override { Play(name, v); }
    void Field(const char* name, float& v) override { Play(name, v); }
    void Field(const char* name, std::string& v) override { Play(name, v); }
    void Field(const char* name, glm::vec2& v) override { Play(name, v); }
    void Field(const char* name, glm::vec3& v) override { Play(name, v); }
    void Field(const char* name, glm::vec4& v) override { Play(name, v); }
    void Field(const char* name, std::vector<int>& v) override { Play(name, v); }
    void Field(const char* name, std::vector<float>& v) override { Play(name, v); }
    void Field(const char* name, std::vector<std::string>& v) override { Play(name, v); }
    void Field(const char* name, AssetRef& v) override { Play(name, v); }
    void Field(const char* name, Handle<GameObject>& v) override;
    void Field(const char* name, std::vector<Handle<GameObject>>& v) override;
    void ComponentField(const char* name, ObjectId& id, const char* typeName) override;
    using FieldArchive::Field;

  private:
    // The next entry when it is the field asked for, else null (and the player fails).
    const FieldTape::Entry* Next(const char* name);
    GameObject* ObjectAt(const FieldTape::ObjectRef& ref) const;
    template <class T>
    void Play(const char* name, T& v) {
        const FieldTape::Entry* e = Next(name);
        if (!e) return;
        const T* value = std::get_if<T>(&e->value);
        if (!value) {
            _failed = true;
            return;
        }
        if (e->present) v = *value;
    }

    const FieldTape& _tape;
    const std::vector<GameObject*>& _objects;
    const std::vector<std::vector<Component*>>& _components;
    size_t _next = 0;
    bool _failed = false;
};
