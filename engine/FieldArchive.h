// Reflection of a component's fields for template and scene files, and for
// cloning live objects. A component lists its fields once:
//
//   void Serialize(FieldArchive& ar) override {
//       ar.Field("_blockRow", _blockRow);
//       ar.Field("_target", _target);   // Handle<GameObject> or Handle<SomeComponent>
//       ar.Field("_atlas", _atlas);     // AssetRef
//   }
//
// and registers its type by name in its .cpp: QD_REGISTER_COMPONENT(ClassName).
// The same function reads XML attributes, writes them, and remaps references
// into a clone.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/assets/Asset.h"

class GameObject;
class Component;

// An asset named by folder and name ("InGame/Fx/" + "Prefab_ComboFx"), loaded on demand.
struct AssetRef {
    std::string folder;
    std::string name;
    AssetPtr asset;  // filled when resolved
    bool empty() const { return name.empty(); }
    // Names `a` by its resource path, so that an asset given in code is written
    // (and cloned) like one read from a file; nothing when it is named already.
    void Refer(const AssetPtr& a) {
        if (!a || asset == a) return;
        const std::string& path = a->path();
        const size_t slash = path.rfind('/');
        folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
        name = a->name();
        asset = a;
    }
    template <class T>
    std::shared_ptr<T> As() const {
        return AssetCast<T>(asset);
    }
};

class FieldArchive {
  public:
    virtual ~FieldArchive() = default;

    virtual void Field(const char* name, bool& v) = 0;
    virtual void Field(const char* name, int& v) = 0;
    virtual void Field(const char* name, float& v) = 0;
    virtual void Field(const char* name, std::string& v) = 0;
    virtual void Field(const char* name, glm::vec2& v) = 0;
    virtual void Field(const char* name, glm::vec3& v) = 0;
    virtual void Field(const char* name, glm::vec4& v) = 0;  // colours: r, g, b, a in 0..1
    virtual void Field(const char* name, std::vector<int>& v) = 0;
    virtual void Field(const char* name, std::vector<float>& v) = 0;
    virtual void Field(const char* name, std::vector<std::string>& v) = 0;
    virtual void Field(const char* name, AssetRef& v) = 0;
    // An object of the same tree, by path from the tree's root.
    virtual void Field(const char* name, Handle<GameObject>& v) = 0;
    virtual void Field(const char* name, std::vector<Handle<GameObject>>& v) = 0;
    // A component of an object of the same tree: path plus type name.
    virtual void ComponentField(const char* name, ObjectId& id, const char* typeName) = 0;

    template <class T>
    void Field(const char* name, Handle<T>& v) {
        ObjectId id = v.Id();
        ComponentField(name, id, T::kTypeName);
        v = Handle<T>(static_cast<T*>(Object::ResolveIncludingDestroyed(id)));
    }
    // Enumerations are stored by number.
    template <class E>
    void Enum(const char* name, E& v) {
        int i = static_cast<int>(v);
        Field(name, i);
        v = static_cast<E>(i);
    }
    // A number that must be finite and lie in [min, max]: a value read from a
    // file outside that keeps the field's value (its default), with a warning.
    template <class N>
    void Field(const char* name, N& v, N min, N max) {
        const N before = v;
        Field(name, v);
        if (!(v >= min && v <= max)) {  // NaN fails too
            OutOfRange(name, std::to_string(v), std::to_string(min) + " to " + std::to_string(max));
            v = before;
        }
    }

  protected:
    // Called for a value outside its range; readers of files say so.
    virtual void OutOfRange(const char* /*name*/, const std::string& /*value*/,
                            const std::string& /*range*/) {}
};
