// The parsed form of a template: its objects in pre-order with their names,
// flags and transforms already read, each component's type looked up once, and
// the component fields kept as values (FieldTape) after the first instance read
// them from the XML. Instantiating from it reads no text: objects and
// components are made and given their fields in the order, and with the
// results, of building from the XML (ObjectTreeBuilder::Build).
#pragma once

#include <glm/glm.hpp>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/FieldTape.h"
#include "engine/TypeRegistry.h"

class GameObject;

class TemplateForm {
  public:
    // Reads the tree under `root` (a template's root <Object>); what the XML
    // builder would log (bad flags, unknown component types) is logged here, once.
    TemplateForm(pugi::xml_node root, std::string source, const std::string& rootName);

    // A new instance under `parent` (null: a root of the current scene).
    GameObject* Instantiate(GameObject* parent);

  private:
    struct ComponentForm {
        const TypeRegistry::Entry* type = nullptr;  // null: skipped (unknown or not constructible)
        bool enabled = true;
        pugi::xml_node node;
        FieldTape tape;
        bool recorded = false;  // the tape holds the fields
        bool xmlOnly = false;   // its Serialize did not replay: always read from the XML
    };
    struct ObjectForm {
        std::string name;
        int parent = -1;  // index of the parent object, -1 for the root
        bool active = true;
        glm::vec3 position{0.0f}, scale{1.0f}, euler{0.0f};
        bool rotation = false;
        std::vector<ComponentForm> components;
    };
    void Read(pugi::xml_node node, int parent, const std::string& name);

    std::string _source;
    std::vector<ObjectForm> _objects;
    // Per instance, kept to spare the allocations.
    std::vector<GameObject*> _made;
    std::vector<std::vector<Component*>> _components;
};
