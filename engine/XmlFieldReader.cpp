/*
 * Fills a component's fields from the text of its XML element. Plain values go through Attr and a
 * parser, with Bad logging what fails, while lists of strings and of objects come from List child
 * elements. References are written in two ways: when the context is a clone they may be indices
 * into its tables or ids of existing objects, and otherwise they are names looked up in the scope
 * or the asset database. ComponentField finally checks what it found against the field's type,
 * because the handle is later cast to it.
 */
#include "engine/XmlFieldReader.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/assets/AssetDatabase.h"

using namespace ObjectTreeText;

// Returns false just for a missing attribute; an empty one gives true with empty text, which the
// reference fields take as a cleared reference. The view points into the XML document and is valid
// no longer than that.
bool XmlFieldReader::Attr(const char* name, std::string_view& out) const {
    pugi::xml_attribute a = _element.attribute(name);
    if (!a) return false;
    out = a.value();
    return true;
}

// Finds the List child whose field attribute is the given name, or a null node when there is none.
pugi::xml_node XmlFieldReader::List(const char* name) const {
    return _element.find_child_by_attribute("List", "field", name);
}

void XmlFieldReader::Bad(const char* name, std::string_view value) const {
    Debug::LogWarning("Bad value for field " + std::string(name) + " of " +
                      _element.attribute("type").value() + " in " + _context.source + ": \"" +
                      std::string(value) + "\"");
}

void XmlFieldReader::OutOfRange(const char* name, const std::string& value, const std::string& range) {
    Debug::LogWarning("Field " + std::string(name) + " of " + _element.attribute("type").value() + " in " +
                      _context.source + " is " + value + ", outside " + range + "; using the default");
}

void XmlFieldReader::Field(const char* name, bool& v) {
    std::string_view t;
    if (Attr(name, t) && !ParseBool(t, v)) Bad(name, t);
}

void XmlFieldReader::Field(const char* name, int& v) {
    std::string_view t;
    if (Attr(name, t) && !ParseInt(t, v)) Bad(name, t);
}

void XmlFieldReader::Field(const char* name, float& v) {
    std::string_view t;
    if (Attr(name, t) && !ParseFloat(t, v)) Bad(name, t);
}

void XmlFieldReader::Field(const char* name, std::string& v) {
    std::string_view t;
    if (Attr(name, t)) v = std::string(t);
}

void XmlFieldReader::Field(const char* name, glm::vec2& v) {
    std::string_view t;
    // The parser writes through the address of x, relying on glm keeping the components next to
    // each other.
    if (Attr(name, t) && !ParseFloats(t, &v.x, 2)) Bad(name, t);
}

void XmlFieldReader::Field(const char* name, glm::vec3& v) {
    std::string_view t;
    if (Attr(name, t) && !ParseFloats(t, &v.x, 3)) Bad(name, t);
}

void XmlFieldReader::Field(const char* name, glm::vec4& v) {
    std::string_view t;
    if (Attr(name, t) && !ParseFloats(t, &v.x, 4)) Bad(name, t);
}

void XmlFieldReader::Field(const char* name, std::vector<int>& v) {
    std::string_view t;
    if (!Attr(name, t)) return;
    // Collected aside so that one bad part keeps the old list whole: "1,x,3" is logged and v is
    // not touched.
    std::vector<int> out;
    for (std::string_view part : Split(t, ',')) {
        int i = 0;
        if (!ParseInt(part, i)) return Bad(name, t);
        out.push_back(i);
    }
    v = std::move(out);
}

void XmlFieldReader::Field(const char* name, std::vector<float>& v) {
    std::string_view t;
    if (!Attr(name, t)) return;
    std::vector<float> out;
    for (std::string_view part : Split(t, ',')) {
        float f = 0;
        if (!ParseFloat(part, f)) return Bad(name, t);
        out.push_back(f);
    }
    v = std::move(out);
}

void XmlFieldReader::Field(const char* name, std::vector<std::string>& v) {
    pugi::xml_node list = List(name);
    if (!list) return;
    // A List element without items empties the field, while a missing element keeps its value.
    v.clear();
    for (pugi::xml_node item : list.children("Item")) v.emplace_back(item.text().get());
}

void XmlFieldReader::Field(const char* name, AssetRef& v) {
    std::string_view t;
    if (!Attr(name, t)) return;
    // Reset first, so that an empty attribute means no asset instead of keeping the old one.
    v = AssetRef{};
    if (t.empty()) return;
    // The last colon separates folder and name, so the folder may hold colons itself: "a:b:star"
    // gives folder "a:b" and name "star".
    size_t colon = t.rfind(':');
    if (colon == std::string_view::npos) return Bad(name, t);
    v.folder = std::string(t.substr(0, colon));
    std::string_view rest = t.substr(colon + 1);
    // In a clone the name may end in @ and an index into the context's assets: "ui:star@2" takes
    // assets[2] directly, with no database lookup. An index that does not parse or is out of range
    // leaves the name without an asset.
    if (_context.clone) {
        size_t at = rest.rfind('@');
        if (at != std::string_view::npos) {
            int index = -1;
            if (ParseInt(rest.substr(at + 1), index) && index >= 0 &&
                index < static_cast<int>(_context.assets.size()))
                v.asset = _context.assets[index];
            rest = rest.substr(0, at);
        }
        v.name = std::string(rest);
        return;
    }
    std::optional<AssetKind> kind;
    // An optional # and kind name narrow the lookup. An unknown kind is logged, and the lookup
    // goes on without one.
    size_t hash = rest.rfind('#');
    if (hash != std::string_view::npos) {
        std::string_view kindName = rest.substr(hash + 1);
        rest = rest.substr(0, hash);
        // Counts up to Material, so a kind placed after it in the enum would not be recognised
        // here.
        for (int k = 0; k <= static_cast<int>(AssetKind::Material); ++k)
            if (kindName == AssetKindName(static_cast<AssetKind>(k))) kind = static_cast<AssetKind>(k);
        if (!kind) Bad(name, t);
    }
    v.name = std::string(rest);
    if (v.name.empty()) return;
    if (Engine::HasCurrent()) v.asset = AssetDatabase::Current().Resolve(v.folder, v.name, kind);
    if (!v.asset)
        Debug::LogWarning("Asset of field " + std::string(name) + " in " + _context.source +
                          " not found: " + v.folder + v.name);
}

// In a clone, "%4" is objects[4] of the context and "@7:2" is the object with slot 7 and
// generation 2; either gives null without a warning when it cannot be resolved. Other text is
// looked up in the scope, and a miss there is logged.
GameObject* XmlFieldReader::ObjectRef(const char* name, std::string_view t) const {
    if (t.empty()) return nullptr;
    if (_context.clone) {
        if (t[0] == '%') {
            int n = -1;
            if (ParseInt(t.substr(1), n) && n >= 0 && n < static_cast<int>(_context.objects.size()))
                return _context.objects[n];
            return nullptr;
        }
        if (t[0] == '@') {
            auto parts = Split(t.substr(1), ':');
            int slot = 0, gen = 0;
            if (parts.size() == 2 && ParseInt(parts[0], slot) && ParseInt(parts[1], gen))
                return dynamic_cast<GameObject*>(
                    Object::Resolve(ObjectId{static_cast<uint32_t>(slot), static_cast<uint32_t>(gen)}));
            return nullptr;
        }
    }
    GameObject* o = _context.scope.Find(t);
    if (!o)
        Debug::LogWarning("Object of field " + std::string(name) + " in " + _context.source +
                          " not found: " + std::string(t));
    return o;
}

void XmlFieldReader::Field(const char* name, Handle<GameObject>& v) {
    std::string_view t;
    if (!Attr(name, t)) return;
    v = Handle<GameObject>(ObjectRef(name, t));
}

void XmlFieldReader::Field(const char* name, std::vector<Handle<GameObject>>& v) {
    pugi::xml_node list = List(name);
    if (!list) return;
    v.clear();
    // An item that is not found is still added, as a null handle, so the later items keep their
    // positions.
    for (pugi::xml_node item : list.children("Item")) v.emplace_back(ObjectRef(name, item.text().get()));
}

void XmlFieldReader::ComponentField(const char* name, ObjectId& id, const char* typeName) {
    std::string_view t;
    if (!Attr(name, t)) return;
    id = {};
    // Empty text clears the field, and returning here also makes reading t[0] below valid.
    if (t.empty()) return;
    Component* found = nullptr;
    if (_context.clone && t[0] == '@') {
        auto parts = Split(t.substr(1), ':');
        int slot = 0, gen = 0;
        if (parts.size() == 2 && ParseInt(parts[0], slot) && ParseInt(parts[1], gen))
            found = dynamic_cast<Component*>(
                Object::Resolve(ObjectId{static_cast<uint32_t>(slot), static_cast<uint32_t>(gen)}));
    } else if (_context.clone && t[0] == '%') {
        auto parts = Split(t.substr(1), ':');
        int n = -1, k = -1;
        // "%2:0" is the first component in the context's entry 2. The test of n has to come before
        // that of k, whose limit is read from components[n].
        if (parts.size() == 2 && ParseInt(parts[0], n) && ParseInt(parts[1], k) && n >= 0 &&
            n < static_cast<int>(_context.components.size()) && k >= 0 &&
            k < static_cast<int>(_context.components[n].size()))
            found = _context.components[n][k];
    } else {
        // Otherwise the text is an object and a type name split at the last colon. The first live
        // component of that type, or of a subclass, is taken in the object's own order.
        size_t colon = t.rfind(':');
        if (colon == std::string_view::npos) return Bad(name, t);
        std::string_view written = t.substr(colon + 1);
        GameObject* o = ObjectRef(name, t.substr(0, colon));
        if (o)
            for (auto& c : o->components())
                if (!c->IsDestroyed() && TypeRegistry::Matches(c.get(), written)) {
                    found = c.get();
                    break;
                }
        // Logged only when the object exists; ObjectRef has already reported a name it could not
        // find.
        if (o && !found)
            Debug::LogWarning("Component of field " + std::string(name) + " in " + _context.source +
                              " not found: " + std::string(t));
    }
    // The handle is cast to the field's type: only a component of that type may go in.
    if (found && !TypeRegistry::Matches(found, typeName)) {
        Debug::LogWarning("Component of field " + std::string(name) + " in " + _context.source + " is a " +
                          found->TypeName() + ", not a " + typeName);
        found = nullptr;
    }
    if (found) id = found->Id();
}
