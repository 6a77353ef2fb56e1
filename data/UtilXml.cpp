/*
 * Turns attributes of XML elements into typed values and back, and decodes UTF-8 text. The numeric
 * readers look the attribute up with Find and hand it to Read with the parser and default of their
 * type; their two-argument forms call the out-parameter forms and drop the success flag. The
 * writers make text first and end in SetAttr_S, which updates or adds the attribute. Both text
 * converters step through their input with DecodeOne, so they treat malformed bytes alike.
 */
#include "data/UtilXml.h"

#include <charconv>
#include <cmath>
#include <string>

#include "framework/base/Log.h"

namespace {

void LogBad(pugi::xml_node node, std::string_view attrName, const char* kind, std::string_view text) {
    Log::Warning("UtilXml: attribute " + std::string(attrName) + " of <" + node.name() + "> is no " + kind +
                 ": \"" + std::string(text) + "\"");
}

// Reads an attribute through `parse`; missing or bad gives `fallback`.
template <class T, class Parse>
bool Read(pugi::xml_attribute attr, pugi::xml_node node, std::string_view attrName, const char* kind,
          T fallback, Parse parse, T& value) {
    // Stored before any check, so the value is defined on every path; the two-argument numeric
    // readers rely on this when they pass an uninitialised variable.
    value = fallback;
    if (!attr) return false;
    auto parsed = parse(std::string_view(attr.value()));
    if (!parsed) {
        LogBad(node, attrName, kind, attr.value());
        return false;
    }
    // Narrows for GetAttrVal_F, whose parser yields a double; for the other readers the types
    // already match.
    value = static_cast<T>(*parsed);
    return true;
}

template <class T>
std::string ShortestText(T value) {
    // std::to_chars would write "nan" and "inf", which are not the spellings XmlNumber lists for
    // doubles.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buf[64];
    // T stays float or double here, because the shortest text depends on the type: 0.1f gives
    // "0.1", while the same value widened to double would need many more digits.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// One code point from `s` at `i`; advances `i`. A malformed sequence yields
// U+FFFD and consumes its longest valid beginning (at least one byte).
char32_t DecodeOne(std::string_view s, size_t& i) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the ASCII test below.
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int more = 0;
    char32_t cp = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII; like stray
    // continuation bytes, they end in the last branch.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        more = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        more = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        more = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        ++i;
        return 0xFFFD;
    }
    ++i;
    for (int k = 0; k < more; ++k) {
        if (i >= s.size()) return 0xFFFD;
        const auto b = static_cast<unsigned char>(s[i]);
        const unsigned char l = k == 0 ? lo : 0x80, h = k == 0 ? hi : 0xBF;
        // The offending byte is not consumed, so the next call decodes it as a new start: E2 82 41
        // gives U+FFFD and then "A".
        if (b < l || b > h) return 0xFFFD;
        // Each further byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
        ++i;
    }
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

pugi::xml_attribute UtilXml::Find(pugi::xml_node node, std::string_view attrName) {
    if (attrName.empty()) return {};
    // The comparison is case-sensitive, and the first match wins if a name occurs twice.
    for (pugi::xml_attribute a : node.attributes())
        if (attrName == a.name()) return a;
    return {};
}

std::string UtilXml::GetAttrVal_S(pugi::xml_node node, std::string_view attrName) {
    std::string v;
    GetAttrVal_S(node, attrName, v);
    return v;
}

bool UtilXml::GetAttrVal_S(pugi::xml_node node, std::string_view attrName, std::string& value) {
    pugi::xml_attribute a = Find(node, attrName);
    // A missing attribute and an empty one both store ""; only the return value tells them apart.
    value = a ? a.value() : "";
    return static_cast<bool>(a);
}

std::vector<std::string> UtilXml::Split(std::string_view text) {
    std::vector<std::string> items;
    size_t start = 0;
    // For "a,,b" start goes 0, 2, 3, 5: the pass at 2 finds the comma at once and adds nothing,
    // and the last pass takes the end of the text as its comma.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        if (comma > start) items.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

std::optional<std::vector<std::string>> UtilXml::GetAttrVal_S_Split(pugi::xml_node node,
                                                                    std::string_view attrName) {
    pugi::xml_attribute a = Find(node, attrName);
    if (!a) return std::nullopt;
    // An attribute that is present but empty, or holds only commas, gives an empty list, not
    // nullopt.
    return Split(a.value());
}

int32_t UtilXml::GetAttrVal_I(pugi::xml_node node, std::string_view attrName) {
    int32_t v;
    GetAttrVal_I(node, attrName, v);
    return v;
}
bool UtilXml::GetAttrVal_I(pugi::xml_node node, std::string_view attrName, int32_t& value) {
    return Read<int32_t>(Find(node, attrName), node, attrName, "32-bit integer", 0, XmlNumber::ParseInt32,
                         value);
}

int64_t UtilXml::GetAttrVal_L(pugi::xml_node node, std::string_view attrName) {
    int64_t v;
    GetAttrVal_L(node, attrName, v);
    return v;
}
bool UtilXml::GetAttrVal_L(pugi::xml_node node, std::string_view attrName, int64_t& value) {
    return Read<int64_t>(Find(node, attrName), node, attrName, "64-bit integer", 0, XmlNumber::ParseInt64,
                         value);
}

float UtilXml::GetAttrVal_F(pugi::xml_node node, std::string_view attrName) {
    float v;
    GetAttrVal_F(node, attrName, v);
    return v;
}
bool UtilXml::GetAttrVal_F(pugi::xml_node node, std::string_view attrName, float& value) {
    return Read<float>(Find(node, attrName), node, attrName, "number", 1.0f, XmlNumber::ParseDouble, value);
}

double UtilXml::GetAttrVal_D(pugi::xml_node node, std::string_view attrName) {
    double v;
    GetAttrVal_D(node, attrName, v);
    return v;
}
bool UtilXml::GetAttrVal_D(pugi::xml_node node, std::string_view attrName, double& value) {
    return Read<double>(Find(node, attrName), node, attrName, "number", 1.0, XmlNumber::ParseDouble, value);
}

Decimal UtilXml::GetAttrVal_Dm(pugi::xml_node node, std::string_view attrName) {
    Decimal v;
    GetAttrVal_Dm(node, attrName, v);
    return v;
}
bool UtilXml::GetAttrVal_Dm(pugi::xml_node node, std::string_view attrName, Decimal& value) {
    // Decimal is an alias of double, so only the parser and the logged kind differ from
    // GetAttrVal_D: "1e3" is a bad value here and leaves 1.0.
    return Read<Decimal>(Find(node, attrName), node, attrName, "decimal", 1.0, XmlNumber::ParseDecimal,
                         value);
}

pugi::xml_attribute UtilXml::SetAttr_S(pugi::xml_node element, std::string_view attrName,
                                       std::string_view value) {
    if (element.type() != pugi::node_element || attrName.empty()) return {};
    pugi::xml_attribute a = Find(element, attrName);
    // Copied into a std::string because pugixml expects terminated text here, which a string_view
    // does not promise.
    if (!a) a = element.append_attribute(std::string(attrName).c_str());
    a.set_value(std::string(value).c_str());
    return a;
}

pugi::xml_attribute UtilXml::SetAttr_I(pugi::xml_node element, std::string_view attrName, int32_t value) {
    return SetAttr_S(element, attrName, std::to_string(value));
}

pugi::xml_attribute UtilXml::SetAttr_F(pugi::xml_node element, std::string_view attrName, float value) {
    return SetAttr_S(element, attrName, ShortestText(value));
}

pugi::xml_attribute UtilXml::SetAttr_D(pugi::xml_node element, std::string_view attrName, double value) {
    return SetAttr_S(element, attrName, ShortestText(value));
}

std::string UtilXml::ByteArrayToUtf8String(const std::vector<uint8_t>& bytes) {
    const std::string_view s(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) AppendUtf8(out, DecodeOne(s, i));
    return out;
}

std::u16string UtilXml::Utf8ToUnicodeString(std::string_view text) {
    std::u16string out;
    // Enough for any input: a sequence never gives more code units than it has bytes, four bytes
    // giving at most two.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const char32_t cp = DecodeOne(text, i);
        // Above U+FFFF a surrogate pair is needed: U+1F600 leaves 0xF600, whose top bits give
        // 0xD83D and low ten bits 0xDE00.
        if (cp >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}
