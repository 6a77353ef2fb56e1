/*
 * Reads a number from an XML attribute in three steps: trim, parse, then check the whole text and
 * the range. A missing attribute gives the default silently, while one that is present but
 * unusable goes through Refuse, which logs it, and then gives the default.
 */
#include "engine/XmlAttribute.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/Debug.h"

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

void Refuse(const std::string& file, const std::string& field, const char* value, const std::string& range) {
    Debug::LogWarning(file + ": " + field + " = \"" + value + "\" is not a number in " + range +
                      "; using the default");
}

}  // namespace

int XmlAttribute::Int(const pugi::xml_node& node, const char* name, int defaultValue, int min, int max,
                      const std::string& file, const std::string& field) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) return defaultValue;
    const std::string_view text = Trim(a.value());
    long long v = 0;
    // Parsed as long long so that a value just beyond int still reaches the range test. The end
    // pointer must reach the end of the text: "12px" stops at the p and is refused.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < min || v > max) {
        Refuse(file, field, a.value(), std::to_string(min) + " to " + std::to_string(max));
        return defaultValue;
    }
    return static_cast<int>(v);
}

float XmlAttribute::Float(const pugi::xml_node& node, const char* name, float defaultValue, float min,
                          float max, const std::string& file, const std::string& field) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) return defaultValue;
    // Copied because strtof needs a terminated string, and the trimmed view may end before the
    // terminator.
    const std::string text(Trim(a.value()));
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // Written so that NaN fails the range test.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || !(v >= min && v <= max)) {
        Refuse(file, field, a.value(), std::to_string(min) + " to " + std::to_string(max));
        return defaultValue;
    }
    return v;
}
