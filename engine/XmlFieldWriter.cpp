/*
 * Each field value is turned into text and stored on one element: plain values and single
 * references as an attribute named after the field, lists of strings and of object handles as a
 * child element with one item per entry. References are resolved to live objects first, and the
 * context then decides their form. In clone mode they become numbers or raw ids, and asset
 * pointers go into a table the context carries along; otherwise objects are written as paths
 * within the written tree.
 */
#include "engine/XmlFieldWriter.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"

using namespace ObjectTreeText;

void XmlFieldWriter::Set(const char* name, const std::string& value) {
    // Looks for the attribute first because append_attribute would add a second one of the same
    // name when a field is written twice.
    pugi::xml_attribute a = _element.attribute(name);
    if (!a) a = _element.append_attribute(name);
    a.set_value(value.c_str());
}

pugi::xml_node XmlFieldWriter::List(const char* name) {
    pugi::xml_node list = _element.append_child("List");
    list.append_attribute("field").set_value(name);
    return list;
}

void XmlFieldWriter::Field(const char* name, bool& v) {
    Set(name, v ? "true" : "false");
}
void XmlFieldWriter::Field(const char* name, int& v) {
    Set(name, std::to_string(v));
}
void XmlFieldWriter::Field(const char* name, float& v) {
    Set(name, Float(v));
}
void XmlFieldWriter::Field(const char* name, std::string& v) {
    Set(name, v);
}
void XmlFieldWriter::Field(const char* name, glm::vec2& v) {
    Set(name, Floats(&v.x, 2));
}
void XmlFieldWriter::Field(const char* name, glm::vec3& v) {
    Set(name, Floats(&v.x, 3));
}
void XmlFieldWriter::Field(const char* name, glm::vec4& v) {
    Set(name, Floats(&v.x, 4));
}

void XmlFieldWriter::Field(const char* name, std::vector<int>& v) {
    std::string out;
    // The values 4 and 7 give "4,7"; an empty vector still writes the attribute, with empty text.
    for (size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + std::to_string(v[i]);
    Set(name, out);
}

void XmlFieldWriter::Field(const char* name, std::vector<float>& v) {
    Set(name, v.empty() ? std::string() : Floats(v.data(), static_cast<int>(v.size())));
}

void XmlFieldWriter::Field(const char* name, std::vector<std::string>& v) {
    pugi::xml_node list = List(name);
    for (auto& s : v) list.append_child("Item").text().set(s.c_str());
}

void XmlFieldWriter::Field(const char* name, AssetRef& v) {
    // A reference that has a folder or name but no loaded asset goes on and is written as text, so
    // it is not lost.
    if (v.empty() && !v.asset) return Set(name, "");
    std::string out = v.folder + ":" + v.name;
    if (_context.clone && v.asset) {
        // The index is taken before the push, so it is the slot the asset is about to fill: with
        // two assets in the table this writes "@2".
        out += "@" + std::to_string(_context.assets.size());
        _context.assets.push_back(v.asset);
    } else if (v.asset) {
        out += std::string("#") + AssetKindName(v.asset->kind());
    }
    Set(name, out);
}

std::string XmlFieldWriter::ObjectRef(const char* name, ObjectId id) const {
    auto* o = dynamic_cast<GameObject*>(Object::Resolve(id));
    if (!o) return "";
    if (_context.clone) {
        int n = _context.ObjectNumber(o);
        if (n >= 0) return "%" + std::to_string(n);
        // A live object without a number in this tree is named by its id: slot 12, generation 3
        // gives "@12:3".
        return "@" + std::to_string(id.slot) + ":" + std::to_string(id.generation);
    }
    std::string path;
    if (_context.scope.PathOf(o, path)) return path;
    Debug::LogWarning("Field " + std::string(name) + " of " + _context.source +
                      " refers outside the written tree; written as none");
    return "";
}

void XmlFieldWriter::Field(const char* name, Handle<GameObject>& v) {
    Set(name, ObjectRef(name, v.Id()));
}

void XmlFieldWriter::Field(const char* name, std::vector<Handle<GameObject>>& v) {
    pugi::xml_node list = List(name);
    // A reference that can't be written still gets an empty item, which keeps the count and
    // positions of the list.
    for (auto& h : v) list.append_child("Item").text().set(ObjectRef(name, h.Id()).c_str());
}

void XmlFieldWriter::ComponentField(const char* name, ObjectId& id, const char* /*typeName*/) {
    auto* c = dynamic_cast<Component*>(Object::Resolve(id));
    if (!c) return Set(name, "");
    if (_context.clone) {
        int n = _context.ObjectNumber(c->gameObject());
        int k = _context.ComponentIndex(n, c);
        if (n >= 0 && k >= 0) return Set(name, "%" + std::to_string(n) + ":" + std::to_string(k));
        return Set(name, "@" + std::to_string(id.slot) + ":" + std::to_string(id.generation));
    }
    std::string path;
    if (!_context.scope.PathOf(c->gameObject(), path)) {
        Debug::LogWarning("Field " + std::string(name) + " of " + _context.source +
                          " refers outside the written tree; written as none");
        return Set(name, "");
    }
    Set(name, path + ":" + c->TypeName());
}
