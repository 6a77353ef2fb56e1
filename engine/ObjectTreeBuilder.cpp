/*
 * Builds trees of scene objects from XML, writes live trees back, and copies live trees in memory.
 * Building and copying both work in passes: make the objects and components, then fill in the
 * fields, then switch the roots on. A reference can therefore point at anything in the tree, and
 * no component wakes half set. Objects are listed in pre-order, and the position in that list is
 * the number that ties an object to its components and, in a copy, to its captured fields.
 */
#include "engine/ObjectTreeBuilder.h"

#include "engine/Debug.h"
#include "engine/FieldTape.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/XmlFieldReader.h"
#include "engine/XmlFieldWriter.h"

using namespace ObjectTreeText;

namespace {
// An absent attribute leaves `v` as it was, so position and scale keep the values of the newly
// created object.
void ReadVec3(pugi::xml_node node, const char* attr, glm::vec3& v, const std::string& source) {
    pugi::xml_attribute a = node.attribute(attr);
    if (a && !ParseFloats(a.value(), &v.x, 3))
        Debug::LogWarning("Bad " + std::string(attr) + " of object " + node.attribute("name").value() +
                          " in " + source + ": \"" + a.value() + "\"");
}
}  // namespace

// Makes one object with its components, then its children. It fills no fields; each component is
// queued in `pending` with its element, and Build serializes them later.
GameObject* ObjectTreeBuilder::MakeObject(pugi::xml_node node, GameObject* parent, ObjectTreeContext& context,
                                          std::vector<Pending>& pending, const std::string& fallbackName,
                                          bool isRoot) {
    pugi::xml_attribute nameAttr = node.attribute("name");
    GameObject* object = GameObject::Create(nameAttr ? nameAttr.value() : fallbackName, parent);
    bool active = true;
    if (pugi::xml_attribute a = node.attribute("active"); a && !ParseBool(a.value(), active))
        Debug::LogWarning("Bad active flag of object " + object->name() + " in " + context.source);
    // Roots go inactive at once, so nothing below wakes up before the whole tree is set.
    if (isRoot || !active) object->SetActive(false);

    Transform& t = object->transform();
    ReadVec3(node, "position", t.localPosition, context.source);
    glm::vec3 euler(0.0f);
    // Without the attribute the rotation is not set at all, since `euler` starts as zero and not
    // as the object's own angles.
    if (node.attribute("rotation")) {
        ReadVec3(node, "rotation", euler, context.source);
        t.SetLocalEulerAngles(euler);
    }
    ReadVec3(node, "scale", t.localScale, context.source);

    context.objects.push_back(object);
    context.components.emplace_back();
    // Index of this object in `objects` and `components`, which grow together. Children are
    // appended after it, so a parent's number is lower than those of its descendants.
    const size_t number = context.objects.size() - 1;

    for (pugi::xml_node child : node.children()) {
        if (std::string_view(child.name()) != "Component") continue;
        const char* type = child.attribute("type").value();
        std::unique_ptr<Component> made = TypeRegistry::Create(type);
        if (!made) {
            Debug::LogWarning("Skipped component " + std::string(type) + " of object " + object->name() +
                              " in " + context.source);
            // The null keeps later components at their place in the file: with an unknown second
            // of three types the list is first, null, third.
            context.components[number].push_back(nullptr);
            continue;
        }
        bool enabled = true;
        if (pugi::xml_attribute a = child.attribute("enabled"); a) ParseBool(a.value(), enabled);
        Component* c = object->AddComponent(std::move(made));
        if (!enabled) c->SetEnabled(false);
        context.components[number].push_back(c);
        // Fields must wait, because a reference may name an object or component further down the
        // document.
        pending.push_back({c, child});
    }
    // Children keep their own active flag; the inactive root above them is what holds them back
    // until the end.
    for (pugi::xml_node child : node.children("Object"))
        MakeObject(child, object, context, pending, "GameObject", false);
    return object;
}

std::vector<GameObject*> ObjectTreeBuilder::Build(const std::vector<pugi::xml_node>& objectNodes,
                                                  GameObject* parent, const std::string& source,
                                                  bool sceneMode, const std::string& nameOverride) {
    ObjectTreeContext context;
    context.source = source;
    std::vector<Pending> pending;
    std::vector<GameObject*> roots;
    std::vector<bool> activeFlags;
    for (pugi::xml_node node : objectNodes) {
        bool active = true;
        // The flag is read here as well because MakeObject switches a root off whatever its
        // element says.
        if (pugi::xml_attribute a = node.attribute("active")) ParseBool(a.value(), active);
        roots.push_back(MakeObject(node, parent, context, pending,
                                   nameOverride.empty() ? "GameObject" : nameOverride, true));
        activeFlags.push_back(active);
    }
    // The roots exist only now, so the scope is set between making the objects and reading the
    // fields. Outside scene mode the first root alone is the scope, even when several elements
    // were passed.
    if (sceneMode)
        context.scope.roots = roots;
    else
        context.scope.root = roots.empty() ? nullptr : roots.front();
    for (Pending& p : pending) {
        XmlFieldReader reader(p.node, context);
        p.component->Serialize(reader);
    }
    // Activating one root can run code that destroys another, so each is checked just before its
    // turn.
    for (size_t i = 0; i < roots.size(); ++i)
        if (activeFlags[i] && !roots[i]->IsDestroyed()) roots[i]->SetActive(true);
    return roots;
}

// Lists the live tree in pre-order: a root with children A and B, where A has a child A1, gives
// root 0, A 1, A1 2, B 3. Destroyed objects and components get no number.
void ObjectTreeBuilder::Collect(GameObject* object, ObjectTreeContext& context) {
    context.objects.push_back(object);
    context.components.emplace_back();
    auto& list = context.components.back();
    for (auto& c : object->components())
        if (!c->IsDestroyed()) list.push_back(c.get());
    for (size_t i = 0; i < object->childCount(); ++i)
        if (GameObject* child = object->GetChild(i); !child->IsDestroyed()) Collect(child, context);
}

// Writes an object's components before its children and leaves out whatever is marked destroyed,
// even if its memory still exists.
void ObjectTreeBuilder::WriteObject(GameObject* object, pugi::xml_node parent, ObjectTreeContext& context) {
    pugi::xml_node node = parent.append_child("Object");
    node.append_attribute("name").set_value(object->name().c_str());
    node.append_attribute("active").set_value(object->activeSelf() ? "true" : "false");
    const Transform& t = object->transform();
    glm::vec3 euler = t.localEulerAngles();
    node.append_attribute("position").set_value(Floats(&t.localPosition.x, 3).c_str());
    node.append_attribute("rotation").set_value(Floats(&euler.x, 3).c_str());
    node.append_attribute("scale").set_value(Floats(&t.localScale.x, 3).c_str());
    for (auto& c : object->components()) {
        if (c->IsDestroyed()) continue;
        pugi::xml_node cn = node.append_child("Component");
        cn.append_attribute("type").set_value(c->TypeName());
        // Only the false case is written, because MakeObject takes a missing attribute as enabled.
        if (!c->enabled()) cn.append_attribute("enabled").set_value("false");
        XmlFieldWriter writer(cn, context);
        c->Serialize(writer);
    }
    for (size_t i = 0; i < object->childCount(); ++i)
        if (GameObject* child = object->GetChild(i); !child->IsDestroyed()) WriteObject(child, node, context);
}

void ObjectTreeBuilder::Write(GameObject* object, pugi::xml_node parent) {
    if (!object) return;
    ObjectTreeContext context;
    // Makes reference paths relative to the written object, which is how Build resolves them for a
    // single root.
    context.scope.root = object;
    context.source = object->Path();
    WriteObject(object, parent, context);
}

// The copy is made as writing the tree to XML and reading it back would make
// it (the same objects, flags, transforms and field values, references inside
// the tree pointing into the copy), with the values handed over as they are
// instead of through text.
GameObject* ObjectTreeBuilder::Clone(GameObject* live, GameObject* parent) {
    if (!live || live->IsDestroyed()) {
        Debug::LogWarning("Instantiate of a missing object");
        return nullptr;
    }
    ObjectTreeContext source;
    source.clone = true;
    source.scope.root = live;
    source.source = live->Path();
    // The source is listed and captured before the first new object exists, so a `parent` inside
    // `live` does not make the copy include itself.
    Collect(live, source);
    const size_t count = source.objects.size();
    std::vector<std::vector<FieldTape>> tapes(count);
    for (size_t i = 0; i < count; ++i) {
        // Sized before any capture receives a reference to a tape; a later resize could move the
        // tapes. Object number and component index address a tape from here on.
        tapes[i].resize(source.components[i].size());
        for (size_t k = 0; k < source.components[i].size(); ++k) {
            FieldTapeCapture capture(source, tapes[i][k]);
            source.components[i][k]->Serialize(capture);
        }
    }

    std::vector<GameObject*> made;
    std::vector<std::vector<Component*>> components(count);
    made.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const GameObject* from = source.objects[i];
        // Pre-order puts a parent before its children, so its copy is already in `made`. Only
        // object 0 goes under the caller's parent.
        GameObject* under = i == 0 ? parent : made[size_t(source.ObjectNumber(from->parent()))];
        GameObject* object = GameObject::Create(from->name(), under);
        // The root goes inactive at once, so nothing below wakes up before the whole tree is set.
        if (i == 0 || !from->activeSelf()) object->SetActive(false);
        Transform& t = object->transform();
        t.localPosition = from->transform().localPosition;
        // Rotation passes through Euler angles, as it does when written to XML and read back.
        t.SetLocalEulerAngles(from->transform().localEulerAngles());
        t.localScale = from->transform().localScale;
        made.push_back(object);
        for (Component* c : source.components[i]) {
            const TypeRegistry::Entry* type = TypeRegistry::Find(c->TypeName());
            if (!type || !type->factory) {
                Debug::LogWarning("Skipped component " + std::string(c->TypeName()) + " of object " +
                                  object->name() + " in " + source.source);
                // Holds the place so that index `k` still matches the tapes; the tape of a skipped
                // component is never played.
                components[i].push_back(nullptr);
                continue;
            }
            Component* added = object->AddComponent(type->factory());
            if (!c->enabled()) added->SetEnabled(false);
            components[i].push_back(added);
        }
    }
    // Runs after all objects and components are made, since a captured reference may point to one
    // with a higher number.
    for (size_t i = 0; i < count; ++i)
        for (size_t k = 0; k < components[i].size(); ++k)
            if (Component* c = components[i][k]) {
                FieldTapePlayer player(tapes[i][k], made, components);
                c->Serialize(player);
            }
    // `made` is never empty here, because Collect lists `live` itself first.
    GameObject* root = made.front();
    if (live->activeSelf() && !root->IsDestroyed()) root->SetActive(true);
    return root;
}
