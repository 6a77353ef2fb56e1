/*
 * Reads and writes a GameFactor's fields by name, by passing a Visitor to the component's own
 * Serialize. Serialize hands over each field by reference, so the Visitor can turn it into text or
 * parse new text straight into it. List, Find and Set differ only in whether they give the Visitor
 * a name and a value; afterwards they read its fields, found flag and error. Nothing is thrown for
 * bad text: a refused value leaves the field as it was and ends up as a message.
 */
#include "tools/quadrop-sim/FactorFields.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include "board/GameFactor.h"
#include "engine/FieldArchive.h"

namespace {

// Stream formatting keeps six significant digits by default, so 0.25 gives "0.25" but 1234567
// gives "1.23457e+06".
std::string FloatText(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Requiring ptr to reach the end refuses trailing text such as "10x"; a number too large for
    // int is refused through ec.
    return ec == std::errc() && ptr == end && !text.empty();
}

bool ParseFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars also accepts "inf" and "nan", which the finite check turns away.
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(out);
}

// Splits at commas and needs exactly `count` numbers. `out` can be partly filled when a later part
// fails, so callers parse into a temporary and copy it only on success. Spaces are not skipped:
// "1, 2" is refused.
bool ParseFloats(const std::string& text, float* out, int count) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream s(text);
    while (std::getline(s, part, ',')) parts.push_back(part);
    if (static_cast<int>(parts.size()) != count) return false;
    for (int i = 0; i < count; ++i)
        if (!ParseFloat(parts[i], out[i])) return false;
    return true;
}

// Writes `v` only when the whole text parses.
template <class T, class P>
bool Assign(T& v, const std::string& text, P parse) {
    T parsed{};
    if (!parse(text, parsed)) return false;
    v = parsed;
    return true;
}

// Reads N floats in a row from the address of the first component, relying on glm storing a
// vector's components next to each other. The result has the comma form that ParseFloats takes.
template <int N>
std::string VecText(const float* v) {
    std::string s;
    for (int i = 0; i < N; ++i) s += (i ? "," : "") + FloatText(v[i]);
    return s;
}

// Visits every field; `want` names the one to act on (empty: all).
class Visitor : public FieldArchive {
  public:
    // The two pointers select the mode: both null lists every field, a name alone looks one up,
    // and a name with a value sets it. They are kept as pointers, so both strings have to outlive
    // the visitor.
    Visitor(const std::string* want, const std::string* value) : _want(want), _value(value) {}

    std::vector<FactorFields::Field> fields;
    bool found = false;
    std::string error;

    void Field(const char* name, bool& v) override {
        Visit(name, FactorFields::Kind::Bool, v ? "true" : "false", [&](const std::string& t) {
            if (t == "true" || t == "1")
                v = true;
            else if (t == "false" || t == "0")
                v = false;
            else
                return false;
            return true;
        });
    }
    void Field(const char* name, int& v) override {
        Visit(name, FactorFields::Kind::Int, std::to_string(v),
              [&](const std::string& t) { return Assign(v, t, ParseInt); });
    }
    void Field(const char* name, float& v) override {
        Visit(name, FactorFields::Kind::Float, FloatText(v),
              [&](const std::string& t) { return Assign(v, t, ParseFloat); });
    }
    void Field(const char* name, std::string& v) override {
        // Text needs no parsing, so any value is accepted, the empty one included.
        Visit(name, FactorFields::Kind::String, v, [&](const std::string& t) {
            v = t;
            return true;
        });
    }
    void Field(const char* name, glm::vec2& v) override {
        Visit(name, FactorFields::Kind::Vec2, VecText<2>(&v.x), [&](const std::string& t) {
            glm::vec2 parsed;
            if (!ParseFloats(t, &parsed.x, 2)) return false;
            v = parsed;
            return true;
        });
    }
    void Field(const char* name, glm::vec3& v) override {
        Visit(name, FactorFields::Kind::Vec3, VecText<3>(&v.x), [&](const std::string& t) {
            glm::vec3 parsed;
            if (!ParseFloats(t, &parsed.x, 3)) return false;
            v = parsed;
            return true;
        });
    }
    void Field(const char* name, glm::vec4& v) override {
        Visit(name, FactorFields::Kind::Vec4, VecText<4>(&v.x), [&](const std::string& t) {
            glm::vec4 parsed;
            if (!ParseFloats(t, &parsed.x, 4)) return false;
            v = parsed;
            return true;
        });
    }
    void Field(const char* name, std::vector<int>&) override { Other(name); }
    void Field(const char* name, std::vector<float>&) override { Other(name); }
    void Field(const char* name, std::vector<std::string>&) override { Other(name); }
    void Field(const char* name, AssetRef&) override { Other(name); }
    void Field(const char* name, Handle<GameObject>&) override { Other(name); }
    void Field(const char* name, std::vector<Handle<GameObject>>&) override { Other(name); }
    void ComponentField(const char* name, ObjectId&, const char*) override { Other(name); }

  protected:
    // The component's own range for a field; the field keeps its value.
    void OutOfRange(const char* name, const std::string& value, const std::string& range) override {
        // Reports about other fields are dropped, and so are reports during List and Find, where
        // no new value was given and there is nothing to refuse.
        if (_want && *_want != name) return;
        if (_value) error = std::string(name) + " = " + value + " is outside " + range;
    }

  private:
    template <class F>
    void Visit(const char* name, FactorFields::Kind kind, const std::string& text, F&& parse) {
        // Runs for every field Serialize names, so this test is what keeps Set from touching the
        // others.
        if (_want && *_want != name) return;
        found = true;
        // Here `parse` both checks the text and stores it in the field. A refusal of "abc" for an
        // integer field `x` reads: bad value 'abc' for x (an integer).
        if (_value) {
            if (!parse(*_value))
                error = "bad value '" + *_value + "' for " + name + " (" + FactorFields::KindName(kind) +
                        (kind == FactorFields::Kind::Vec3 ? ", as x,y,z" : "") + ")";
            fields.push_back({name, kind, *_value});
            return;
        }
        fields.push_back({name, kind, text});
    }
    void Other(const char* name) {
        if (_want && *_want != name) return;
        // Counting the field as found lets Set answer that it cannot be set, rather than that no
        // such field exists.
        found = true;
        if (_value) error = std::string("the field ") + name + " cannot be set from the command line";
        fields.push_back({name, FactorFields::Kind::Other, ""});
    }

    const std::string* _want;
    const std::string* _value;
};

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// The phrases are worded to fit the parentheses of the message for a bad value.
const char* FactorFields::KindName(Kind kind) {
    switch (kind) {
        case Kind::Bool:
            return "true or false";
        case Kind::Int:
            return "an integer";
        case Kind::Float:
            return "a number";
        case Kind::String:
            return "text";
        case Kind::Vec2:
            return "two numbers";
        case Kind::Vec3:
            return "three numbers";
        case Kind::Vec4:
            return "four numbers";
        case Kind::Other:
            break;
    }
    return "not settable";
}

std::vector<FactorFields::Field> FactorFields::List(GameFactor& factor) {
    Visitor v(nullptr, nullptr);
    factor.Serialize(v);
    return v.fields;
}

bool FactorFields::Find(GameFactor& factor, const std::string& name, Field& out) {
    Visitor v(&name, nullptr);
    factor.Serialize(v);
    if (!v.found) return false;
    // A found field has also been pushed to `fields`, so front() is valid here.
    out = v.fields.front();
    return true;
}

bool FactorFields::Set(GameFactor& factor, const std::string& name, const std::string& value,
                       std::string& error) {
    // The value is written during Serialize itself; what follows only works out what to report.
    Visitor v(&name, &value);
    factor.Serialize(v);
    if (!v.found) {
        error = "GameFactor has no field '" + name + "'";
        // A near miss in spelling or case.
        for (const Field& f : List(factor))
            if (Lower(f.name) == Lower(name) || Lower(f.name) == "_" + Lower(name)) {
                // Names are compared in lower case, with and without a leading underscore, so
                // "MaxTaps" would suggest a field called `_maxTaps`. The first match ends the
                // search.
                error += " (did you mean " + f.name + "?)";
                break;
            }
        return false;
    }
    // Filled by a text that does not parse, a value the component reports as out of range, or a
    // field of a kind that cannot be set.
    if (!v.error.empty()) {
        error = v.error;
        return false;
    }
    return true;
}
