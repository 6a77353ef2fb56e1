// Attribute readers and writers for table rows and configuration documents.
//
// A reader looks the attribute up by its exact name on the element. The
// two-argument form returns the value, or the reader's default when the
// attribute is missing or its text is not a value of that kind (a bad value
// is also logged as a warning). The out-parameter form stores the same and
// returns true only when the attribute exists and was read.
//
// Defaults: strings "", integers 0, float, double and decimal 1.0.
#pragma once

#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "data/XmlNumber.h"

class UtilXml {
  public:
    static std::string GetAttrVal_S(pugi::xml_node node, std::string_view attrName);
    static bool GetAttrVal_S(pugi::xml_node node, std::string_view attrName, std::string& value);

    // The items between commas, empty items dropped; nullopt when the attribute
    // is missing or the name is empty.
    static std::optional<std::vector<std::string>> GetAttrVal_S_Split(pugi::xml_node node,
                                                                      std::string_view attrName);

    static int32_t GetAttrVal_I(pugi::xml_node node, std::string_view attrName);
    static bool GetAttrVal_I(pugi::xml_node node, std::string_view attrName, int32_t& value);
    static int64_t GetAttrVal_L(pugi::xml_node node, std::string_view attrName);
    static bool GetAttrVal_L(pugi::xml_node node, std::string_view attrName, int64_t& value);
    static float GetAttrVal_F(pugi::xml_node node, std::string_view attrName);
    static bool GetAttrVal_F(pugi::xml_node node, std::string_view attrName, float& value);
    static double GetAttrVal_D(pugi::xml_node node, std::string_view attrName);
    static bool GetAttrVal_D(pugi::xml_node node, std::string_view attrName, double& value);
    static Decimal GetAttrVal_Dm(pugi::xml_node node, std::string_view attrName);
    static bool GetAttrVal_Dm(pugi::xml_node node, std::string_view attrName, Decimal& value);

    static bool IsComment(pugi::xml_node node) { return node.type() == pugi::node_comment; }

    // Sets the attribute on the element (adding it when missing) to the value
    // in invariant text; the float and double forms write the shortest text
    // that reads back to the same value ("INF", "-INF", "NaN" for the specials).
    // Returns the attribute, empty when `element` is no element.
    static pugi::xml_attribute SetAttr_S(pugi::xml_node element, std::string_view attrName,
                                         std::string_view value);
    static pugi::xml_attribute SetAttr_I(pugi::xml_node element, std::string_view attrName, int32_t value);
    static pugi::xml_attribute SetAttr_F(pugi::xml_node element, std::string_view attrName, float value);
    static pugi::xml_attribute SetAttr_D(pugi::xml_node element, std::string_view attrName, double value);

    // The bytes as UTF-8 text; each malformed sequence becomes U+FFFD.
    static std::string ByteArrayToUtf8String(const std::vector<uint8_t>& bytes);
    // The UTF-8 text as UTF-16 code units; each malformed sequence becomes U+FFFD.
    static std::u16string Utf8ToUnicodeString(std::string_view text);

    // Splits at ",", dropping empty items (no trimming).
    static std::vector<std::string> Split(std::string_view text);

  private:
    static pugi::xml_attribute Find(pugi::xml_node node, std::string_view attrName);
};
