/*
 * Records a component's fields as an ordered tape and plays them back into other objects. The
 * recorder reads XML through its base class and keeps each value with whether the file gave it;
 * the capture takes references from live objects instead. References into the tree are kept as
 * numbers, which the player looks up among its own objects. The player must be asked for the
 * fields in recorded order, and after a mismatch it hands out no more entries.
 */
#include "engine/FieldTape.h"

#include <cstring>

#include "engine/GameObject.h"

// Asks the file, because the value alone cannot show whether it was read or is the default; the
// player leaves a field alone when its entry is not present.
bool FieldTapeRecorder::HasAttribute(const char* name) const {
    return bool(_node.attribute(name));
}

// Lists of strings and of objects are child elements, while lists of numbers are looked up as
// attributes.
bool FieldTapeRecorder::HasList(const char* name) const {
    return bool(_node.find_child_by_attribute("List", "field", name));
}

void FieldTapeRecorder::Field(const char* name, bool& v) {
    XmlFieldReader::Field(name, v);
    Keep(name, HasAttribute(name), v);
}

void FieldTapeRecorder::Field(const char* name, int& v) {
    XmlFieldReader::Field(name, v);
    Keep(name, HasAttribute(name), v);
}

void FieldTapeRecorder::Field(const char* name, float& v) {
    XmlFieldReader::Field(name, v);
    Keep(name, HasAttribute(name), v);
}

void FieldTapeRecorder::Field(const char* name, std::string& v) {
    XmlFieldReader::Field(name, v);
    Keep(name, HasAttribute(name), v);
}

void FieldTapeRecorder::Field(const char* name, glm::vec2& v) {
    XmlFieldReader::Field(name, v);
    Keep(name, HasAttribute(name), v);
}

void FieldTapeRecorder::Field(const char* name, glm::vec3& v) {
    XmlFieldReader::Field(name, v);
    Keep(name, HasAttribute(name), v);
}

void FieldTapeRecorder::Field(const char* name, glm::vec4& v) {
    XmlFieldReader::Field(name, v);
    Keep(name, HasAttribute(name), v);
}

void FieldTapeRecorder::Field(const char* name, std::vector<int>& v) {
    XmlFieldReader::Field(name, v);
    Keep(name, HasAttribute(name), v);
}

void FieldTapeRecorder::Field(const char* name, std::vector<float>& v) {
    XmlFieldReader::Field(name, v);
    Keep(name, HasAttribute(name), v);
}

void FieldTapeRecorder::Field(const char* name, std::vector<std::string>& v) {
    XmlFieldReader::Field(name, v);
    Keep(name, HasList(name), v);
}

void FieldTapeRecorder::Field(const char* name, AssetRef& v) {
    XmlFieldReader::Field(name, v);
    Keep(name, HasAttribute(name), v);
}

void FieldTapeRecorder::Field(const char* name, Handle<GameObject>& v) {
    XmlFieldReader::Field(name, v);
    Keep(name, HasAttribute(name), FieldTape::ObjectRef{_treeContext.ObjectNumber(v.Get()), {}});
}

void FieldTapeRecorder::Field(const char* name, std::vector<Handle<GameObject>>& v) {
    XmlFieldReader::Field(name, v);
    FieldTape::ObjectRefs refs;
    for (const Handle<GameObject>& h : v) refs.refs.push_back({_treeContext.ObjectNumber(h.Get()), {}});
    Keep(name, HasList(name), refs);
}

void FieldTapeRecorder::ComponentField(const char* name, ObjectId& id, const char* typeName) {
    XmlFieldReader::ComponentField(name, id, typeName);
    FieldTape::ComponentRef ref;
    if (auto* c = dynamic_cast<Component*>(Object::Resolve(id))) {
        ref.object = _treeContext.ObjectNumber(c->gameObject());
        ref.index = _treeContext.ComponentIndex(ref.object, c);
        // Without an index the pair names no component, so the object number goes too and replay
        // yields none.
        if (ref.index < 0) ref.object = -1;
    }
    Keep(name, HasAttribute(name), ref);
}

// References into the copied tree become numbers; others stay as they are.
// A destroyed target reads as none, as it does everywhere.
FieldTape::ObjectRef FieldTapeCapture::Ref(ObjectId id) const {
    auto* o = dynamic_cast<GameObject*>(Object::Resolve(id));
    if (!o) return {};
    const int n = _context.ObjectNumber(o);
    // Object 4 of the tree gives {4, no id}, an object elsewhere {-1, its id}; ObjectAt tells them
    // apart by the sign.
    return n >= 0 ? FieldTape::ObjectRef{n, {}} : FieldTape::ObjectRef{-1, id};
}

void FieldTapeCapture::Field(const char* name, Handle<GameObject>& v) {
    Keep(name, Ref(v.Id()));
}

void FieldTapeCapture::Field(const char* name, std::vector<Handle<GameObject>>& v) {
    FieldTape::ObjectRefs refs;
    for (const Handle<GameObject>& h : v) refs.refs.push_back(Ref(h.Id()));
    Keep(name, refs);
}

void FieldTapeCapture::ComponentField(const char* name, ObjectId& id, const char* /*typeName*/) {
    FieldTape::ComponentRef ref;
    if (auto* c = dynamic_cast<Component*>(Object::Resolve(id))) {
        ref.object = _context.ObjectNumber(c->gameObject());
        ref.index = _context.ComponentIndex(ref.object, c);
        // Both numbers are needed, so one missing resets the whole reference to the id, which the
        // player resolves when it runs.
        if (ref.object < 0 || ref.index < 0) ref = {-1, -1, id};
    }
    Keep(name, ref);
}

// Fields are matched by position and the name only checks it. After a mismatch, or a sixth request
// to a tape of five, each later call returns null, so no field takes its neighbour's value.
const FieldTape::Entry* FieldTapePlayer::Next(const char* name) {
    if (_failed || _next >= _tape.entries.size()) {
        _failed = true;
        return nullptr;
    }
    const FieldTape::Entry& e = _tape.entries[_next++];
    // Equal pointers skip the string compare. The entry holds a bare pointer, so names must
    // outlive the tape, as string literals do.
    if (e.name != name && std::strcmp(e.name, name) != 0) {
        _failed = true;
        return nullptr;
    }
    return &e;
}

GameObject* FieldTapePlayer::ObjectAt(const FieldTape::ObjectRef& ref) const {
    // Resolved at replay, so an outside object destroyed since the capture gives null.
    if (ref.number < 0) return dynamic_cast<GameObject*>(Object::Resolve(ref.outside));
    return ref.number < static_cast<int>(_objects.size()) ? _objects[ref.number] : nullptr;
}

void FieldTapePlayer::Field(const char* name, Handle<GameObject>& v) {
    const FieldTape::Entry* e = Next(name);
    if (!e) return;
    const auto* ref = std::get_if<FieldTape::ObjectRef>(&e->value);
    if (!ref) {
        _failed = true;
        return;
    }
    // An absent entry has still been consumed by Next, which keeps the following fields in step.
    if (e->present) v = Handle<GameObject>(ObjectAt(*ref));
}

void FieldTapePlayer::Field(const char* name, std::vector<Handle<GameObject>>& v) {
    const FieldTape::Entry* e = Next(name);
    if (!e) return;
    const auto* refs = std::get_if<FieldTape::ObjectRefs>(&e->value);
    if (!refs) {
        _failed = true;
        return;
    }
    if (!e->present) return;
    v.clear();
    // A reference that finds no object still adds an empty handle, so the list keeps its length
    // and positions.
    for (const FieldTape::ObjectRef& r : refs->refs) v.emplace_back(ObjectAt(r));
}

void FieldTapePlayer::ComponentField(const char* name, ObjectId& id, const char* /*typeName*/) {
    const FieldTape::Entry* e = Next(name);
    if (!e) return;
    const auto* ref = std::get_if<FieldTape::ComponentRef>(&e->value);
    if (!ref) {
        _failed = true;
        return;
    }
    if (!e->present) return;
    // Cleared first, so a target that is not found leaves no component. Object 3 with index 1
    // reads _components[3][1].
    id = {};
    if (ref->object < 0) {
        if (Object::Resolve(ref->outside)) id = ref->outside;
        return;
    }
    if (ref->object >= static_cast<int>(_components.size())) return;
    const auto& list = _components[ref->object];
    if (ref->index >= 0 && ref->index < static_cast<int>(list.size()) && list[ref->index])
        id = list[ref->index]->Id();
}
