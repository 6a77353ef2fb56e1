/*
 * Reads a template's XML tree once into a flat list of object forms, then builds any number of
 * instances from that list. Building takes two passes: the first makes all objects and components
 * under an inactive root, the second gives the components their fields. Each component's fields
 * come from its tape when it has one, from the XML while the tape is being recorded, or from the
 * XML every time once a replay has failed. The forms carry that choice from one instance to the
 * next, so Instantiate changes them.
 */
#include "engine/TemplateForm.h"

#include <string_view>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ObjectTree.h"

using namespace ObjectTreeText;

TemplateForm::TemplateForm(pugi::xml_node root, std::string source, const std::string& rootName)
    : _source(std::move(source)) {
    Read(root, -1, rootName);
}

void TemplateForm::Read(pugi::xml_node node, int parent, const std::string& name) {
    // The index is taken before any child is read, so a parent's number is always lower than its
    // children's. A root with children A and B, where A holds C, gives root 0, A 1, C 2, B 3.
    const int number = static_cast<int>(_objects.size());
    _objects.emplace_back();
    {
        // This reference must not outlive the block: reading the children appends to _objects,
        // which may move its elements.
        ObjectForm& o = _objects.back();
        pugi::xml_attribute nameAttr = node.attribute("name");
        o.name = nameAttr ? nameAttr.value() : name;
        o.parent = parent;
        if (pugi::xml_attribute a = node.attribute("active"); a && !ParseBool(a.value(), o.active)) {
            o.active = true;
            Debug::LogWarning("Bad active flag of object " + o.name + " in " + _source);
        }
        auto vec3 = [&](const char* attr, glm::vec3& v) {
            pugi::xml_attribute a = node.attribute(attr);
            if (a && !ParseFloats(a.value(), &v.x, 3))
                Debug::LogWarning("Bad " + std::string(attr) + " of object " +
                                  node.attribute("name").value() + " in " + _source + ": \"" + a.value() +
                                  "\"");
        };
        vec3("position", o.position);
        // The flag separates an absent rotation from a zero one: without the attribute,
        // Instantiate leaves the new transform's rotation alone.
        if (node.attribute("rotation")) {
            o.rotation = true;
            vec3("rotation", o.euler);
        }
        vec3("scale", o.scale);
        for (pugi::xml_node child : node.children()) {
            if (std::string_view(child.name()) != "Component") continue;
            ComponentForm c;
            const char* type = child.attribute("type").value();
            c.type = TypeRegistry::Find(type);
            if (!c.type)
                Debug::LogWarning("Unknown component type: " + std::string(type));
            else if (!c.type->factory)
                Debug::LogWarning("Component type cannot be made by name: " + std::string(type));
            // A skipped component still gets an entry, with a null type, so that a component's
            // position in the form stays its position in the instance's lists.
            if (!c.type || !c.type->factory) {
                c.type = nullptr;
                Debug::LogWarning("Skipped component " + std::string(type) + " of object " + o.name + " in " +
                                  _source);
            }
            if (pugi::xml_attribute a = child.attribute("enabled"); a) ParseBool(a.value(), c.enabled);
            // An xml_node is only a handle, so the pugi document has to outlive this form.
            c.node = child;
            o.components.push_back(std::move(c));
        }
    }
    for (pugi::xml_node child : node.children("Object")) Read(child, number, "GameObject");
}

GameObject* TemplateForm::Instantiate(GameObject* parent) {
    if (_objects.empty()) return nullptr;
    // A component's Serialize may instantiate this template again: that one gets lists of its own.
    std::vector<GameObject*> ownMade;
    std::vector<std::vector<Component*>> ownComponents;
    // A non-empty _made means that an outer call is still filling or using the shared lists.
    const bool busy = !_made.empty();
    std::vector<GameObject*>& made = busy ? ownMade : _made;
    std::vector<std::vector<Component*>>& components = busy ? ownComponents : _components;
    made.clear();
    // Resizing keeps the inner lists and their capacity; each is cleared when its object's turn
    // comes.
    components.resize(_objects.size());
    bool record = false;
    for (size_t i = 0; i < _objects.size(); ++i) {
        const ObjectForm& form = _objects[i];
        // Pre-order guarantees that the parent was made earlier in this loop, so made[form.parent]
        // exists.
        GameObject* object = GameObject::Create(form.name, form.parent < 0 ? parent : made[form.parent]);
        // The root goes inactive at once, so nothing below wakes up before the whole tree is set.
        if (form.parent < 0 || !form.active) object->SetActive(false);
        Transform& t = object->transform();
        t.localPosition = form.position;
        if (form.rotation) t.SetLocalEulerAngles(form.euler);
        t.localScale = form.scale;
        made.push_back(object);
        std::vector<Component*>& list = components[i];
        list.clear();
        for (const ComponentForm& c : form.components) {
            if (!c.type) {
                list.push_back(nullptr);
                continue;
            }
            Component* added = object->AddComponent(c.type->factory());
            if (!c.enabled) added->SetEnabled(false);
            list.push_back(added);
            // One component with neither a tape nor the xmlOnly mark is enough to need the XML
            // context.
            record = record || (!c.recorded && !c.xmlOnly);
        }
    }
    // The XML is read only for the first instance (which records the fields)
    // and for components that do not replay.
    ObjectTreeContext context;
    // Fills the context on first use, with scope.root as the mark that it is done. It copies the
    // lists, so it must not run before the first pass has completed them.
    auto xmlContext = [&]() -> ObjectTreeContext& {
        if (!context.scope.root) {
            context.source = _source;
            context.scope.root = made.front();
            context.objects = made;
            context.components = components;
        }
        return context;
    };
    if (record) xmlContext();
    // Fields wait until the whole tree exists, because a field may refer to an object or component
    // that comes later in it.
    for (size_t i = 0; i < _objects.size(); ++i) {
        std::vector<ComponentForm>& forms = _objects[i].components;
        for (size_t k = 0; k < forms.size(); ++k) {
            Component* c = components[i][k];
            if (!c) continue;
            ComponentForm& form = forms[k];
            if (form.recorded) {
                FieldTapePlayer player(form.tape, made, components);
                c->Serialize(player);
                // After a failed replay the same component goes on to the xmlOnly branch below, so
                // this instance is still read from the file. Serialize therefore runs twice on it.
                if (player.ok()) continue;
                Debug::LogWarning("Fields of " + std::string(c->TypeName()) + " in " + _source +
                                  " did not replay; read from the file from now on");
                form.recorded = false;
                form.xmlOnly = true;
                form.tape.entries.clear();
            }
            if (form.xmlOnly) {
                XmlFieldReader reader(form.node, xmlContext());
                c->Serialize(reader);
                continue;
            }
            FieldTapeRecorder recorder(form.node, xmlContext(), form.tape);
            c->Serialize(recorder);
            form.recorded = true;
        }
    }
    GameObject* root = made.front();
    // Emptied before the root is activated: code that wakes up then may instantiate this template
    // again and can use the shared lists.
    made.clear();
    if (_objects.front().active && !root->IsDestroyed()) root->SetActive(true);
    return root;
}
