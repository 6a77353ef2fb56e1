// Builds scene objects from <Object> elements and writes live objects back.
//
//   <Object name="X" active="true" position="x,y,z" rotation="x,y,z" scale="x,y,z">
//     <Component type="TypeName" enabled="true" field="value" .../>
//     <Object name="Child"> ... </Object>
//   </Object>
//
// Every object of a tree is made and every component constructed and given its
// fields before any Awake runs: the tree roots are built inactive and switched to
// their own active flag at the end. Unknown component types are logged and skipped.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/ObjectTree.h"

class GameObject;

class ObjectTreeBuilder {
  public:
    // Builds each <Object> element under its parent (null: a root of the current scene).
    // `nameOverride` names a single root when it has no name attribute.
    // In scene mode references are scene paths; otherwise relative to the single root.
    static std::vector<GameObject*> Build(const std::vector<pugi::xml_node>& objectNodes, GameObject* parent,
                                          const std::string& source, bool sceneMode,
                                          const std::string& nameOverride = {});

    // Writes `object` and its subtree as an <Object> element appended to `parent`.
    static void Write(GameObject* object, pugi::xml_node parent);

    // A new copy of a live object under `parent`; references inside the copied tree
    // point into the copy, references outside stay as they were.
    static GameObject* Clone(GameObject* live, GameObject* parent);

  private:
    struct Pending {
        Component* component;
        pugi::xml_node node;
    };
    static GameObject* MakeObject(pugi::xml_node node, GameObject* parent, ObjectTreeContext& context,
                                  std::vector<Pending>& pending, const std::string& fallbackName,
                                  bool isRoot);
    static void Collect(GameObject* object, ObjectTreeContext& context);
    static void WriteObject(GameObject* object, pugi::xml_node parent, ObjectTreeContext& context);
};
