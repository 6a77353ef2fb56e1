/*
 * Resolves and writes the reference paths of an object tree, looks up clone numbers, and converts
 * floats, integers and flags between values and attribute text. Find and PathOf share two path
 * forms: below the root when one is set, otherwise starting with the name of a scene root. The
 * parsers write their output only on success, so a caller's default survives bad text.
 */
#include "engine/ObjectTree.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/GameObject.h"

// In a scene, "UI Root/Camera" picks the root named "UI Root" and asks it for "Camera". With two
// roots of the same name only the first is searched, even when the rest of the path is not found
// there.
GameObject* ObjectTreeScope::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    if (root) {
        if (path == ".") return root;
        return root->Find(path);
    }
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : roots) {
        if (!r || r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        return r->Find(path.substr(slash + 1));
    }
    return nullptr;
}

// Climbs from the object to the top of the scope, then joins the names in reverse. For B under A
// under the root R the chain is {B, A, R}: with `root` set, `last` is 2 and the result is "A/B";
// in a scene it is "R/A/B". `out` is left alone when the result is false.
bool ObjectTreeScope::PathOf(const GameObject* object, std::string& out) const {
    if (!object) return false;
    std::vector<const GameObject*> chain;
    for (const GameObject* o = object; o; o = o->parent()) {
        chain.push_back(o);
        bool top = root ? o == root : false;
        if (!root)
            for (GameObject* r : roots) top = top || o == r;
        if (top) {
            out.clear();
            if (root && chain.size() == 1) {
                out.assign(1, '.');  // a literal assignment here trips a false -Wrestrict in g++ 12
                return true;
            }
            // Template paths start below the root; scene paths start with the root's name.
            size_t last = root ? chain.size() - 1 : chain.size();
            for (size_t i = last; i-- > 0;) {
                if (!out.empty()) out += '/';
                out += chain[i]->name();
            }
            return true;
        }
    }
    return false;
}

// The number is a position in `objects`, so writer and reader agree only if both list their trees
// in the same order.
int ObjectTreeContext::ObjectNumber(const GameObject* object) const {
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i] == object) return static_cast<int>(i);
    return -1;
}

int ObjectTreeContext::ComponentIndex(int objectNumber, const Component* component) const {
    // Accepts the -1 of a failed ObjectNumber and passes it on.
    if (objectNumber < 0 || objectNumber >= static_cast<int>(components.size())) return -1;
    auto& list = components[objectNumber];
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == component) return static_cast<int>(i);
    return -1;
}

namespace ObjectTreeText {

std::string Float(float v) {
    char buf[32];
    // Nine significant digits are enough for a float to read back as exactly the same value.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

std::string Floats(const float* v, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        if (i) out += ',';
        out += Float(v[i]);
    }
    return out;
}

static std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool ParseFloat(std::string_view text, float& out) {
    text = Trim(text);
    if (text.empty()) return false;
    std::string s(text);  // strtof needs a terminated string
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // Fields of objects hold finite numbers only; the caller reports the field.
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ParseFloats(std::string_view text, float* out, int n) {
    auto parts = Split(text, ',');
    // The count must match exactly. For n = 3, "1,2" fails here, while "1,2," gives three parts
    // and fails on the empty last one.
    if (static_cast<int>(parts.size()) != n) return false;
    float tmp[8];
    for (int i = 0; i < n && i < 8; ++i)
        if (!ParseFloat(parts[i], tmp[i])) return false;
    for (int i = 0; i < n; ++i) out[i] = tmp[i];
    return true;
}

bool ParseInt(std::string_view text, int& out) {
    text = Trim(text);
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used up, so "12px" is refused, as are "+5" and numbers outside the
    // range of int.
    if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return false;
    out = v;
    return true;
}

bool ParseBool(std::string_view text, bool& out) {
    text = Trim(text);
    if (text == "true" || text == "True" || text == "1") {
        out = true;
        return true;
    }
    if (text == "false" || text == "False" || text == "0") {
        out = false;
        return true;
    }
    return false;
}

// Blank text gives no parts, but empty parts between separators are kept: "a,,b" gives three. The
// views point into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    if (Trim(text).empty()) return out;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        out.push_back(
            Trim(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start)));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return out;
}

}  // namespace ObjectTreeText
