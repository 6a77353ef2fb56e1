// What the XML field reader and writer share while one object tree is read or
// written: the scope that reference paths are relative to, and the clone mode.
//
// Reference forms in attribute values (see docs/templates.md):
//   object      ""  none,  "."  the tree root,  "Child/Grandchild"  path below the root
//               (scene files: "UI Root/Camera", the first name is a root object of the scene)
//   component   "<object path>:<TypeName>"        e.g. "Background/Title:UILabel"
//   asset       "<Folder/>:<Name>[#Kind]"         e.g. "InGame/Block/:Prefab_Battle_Block#Atlas"
// Clone mode (in memory only, never accepted from files) refers to objects by their
// pre-order number ("%3"), to components by number and index ("%3:1"), to objects
// outside the cloned tree by id ("@slot:generation"), and keeps assets as they are
// ("Folder/:Name@index" into the clone's asset table).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/assets/Asset.h"

class GameObject;
class Component;

struct ObjectTreeScope {
    GameObject* root = nullptr;      // template or clone: the tree root
    std::vector<GameObject*> roots;  // scene file: the scene's root objects

    GameObject* Find(std::string_view path) const;
    // Path of `object` inside the scope; false when it lies outside.
    bool PathOf(const GameObject* object, std::string& out) const;
};

struct ObjectTreeContext {
    ObjectTreeScope scope;
    std::string source;  // file or object named in log lines

    // Clone mode.
    bool clone = false;
    std::vector<GameObject*> objects;                 // pre-order
    std::vector<std::vector<Component*>> components;  // per object, null for skipped ones
    std::vector<AssetPtr> assets;

    int ObjectNumber(const GameObject* object) const;
    int ComponentIndex(int objectNumber, const Component* component) const;
};

// Text forms shared by the reader and the writer.
namespace ObjectTreeText {
std::string Float(float v);
std::string Floats(const float* v, int n);
bool ParseFloat(std::string_view text, float& out);
bool ParseFloats(std::string_view text, float* out, int n);
bool ParseInt(std::string_view text, int& out);
bool ParseBool(std::string_view text, bool& out);
std::vector<std::string_view> Split(std::string_view text, char sep);
}  // namespace ObjectTreeText
