// Base of every data table. A table is a component on a template object in
// "Common/XML/" or "XmlConvert/"; TableManager instantiates the template,
// reads the table's rows and registers the table under its class name.
//
// Rows travel as an XML text asset named by the `_xml` field of the template's
// component, e.g. <Component type="ItemTable" _xml="XmlConvert/:ItemTable_Rows#Text"/>.
// The document's top element is <Root>; each child element is one row and a
// row's values are its attributes. A subclass:
//   - gives itself QD_COMPONENT(Class) and QD_REGISTER_COMPONENT(Class),
//   - overrides the row operations below (all empty here),
//   - calls TableBase::Serialize from its own Serialize, if it has one.
// An override of LoadXml(RowList) hides LoadXml(document) in the subclass;
// call the document form through a TableBase reference or a using-declaration.
//
// The static readers never throw. Bad data is logged as an error; the record
// and number-list readers then return false and add nothing, and the table
// should stop reading its rows.
#pragma once

#include <glm/vec4.hpp>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/CharacterFunctionData.h"
#include "data/ContentsFunctionData.h"
#include "data/CriteriaData.h"
#include "data/NeedConditionCharacterFunctionData.h"
#include "data/PrefabData.h"
#include "data/SpineData.h"
#include "data/SpriteData.h"
#include "data/TextureData.h"
#include "data/UtilXml.h"
#include "data/XmlNumber.h"
#include "engine/Component.h"
#include "engine/FieldArchive.h"

class TableBase : public Component {
    QD_COMPONENT(TableBase)
  public:
    using RowList = pugi::xml_object_range<pugi::xml_node_iterator>;

    // Row operations, in this order of use.
    virtual void ClearData() {}
    virtual void LoadXml(RowList /*rows*/) {}
    virtual void CalcData() {}
    virtual void GlobalCalcData() {}

    // ClearData, then LoadXml over the children of <Root>. False (logged) when
    // the document has no <Root>; the table is then left empty.
    bool LoadXml(const pugi::xml_document& doc);
    // Parses the text and loads it as above; false (logged) when it is no XML.
    bool LoadXmlText(std::string_view text, std::string_view source);
    // Loads the rows named by `_xml`. True when there is nothing to load or
    // the rows were read; false (logged) when the text is missing or broken.
    bool LoadRows();

    void Serialize(FieldArchive& ar) override { ar.Field("_xml", _xml); }

    AssetRef _xml;

    // --- readers for subclasses ------------------------------------------

    // Appends every item parsed as a decimal; a bad item is logged and
    // skipped, and the result is false. A missing attribute adds nothing.
    static bool GetSplitList(pugi::xml_node node, std::string_view attrName, std::vector<Decimal>& list);
    // Appends the items as they are.
    static void GetSplitList(pugi::xml_node node, std::string_view attrName, std::vector<std::string>& list);
    // A new list: strings as they are; int, long, short, float, double and
    // Decimal parsed as decimals and converted (integers round half to even;
    // a bad or out-of-range item is logged and skipped); empty for other T.
    template <class T>
    static std::vector<T> GetSplitList(pugi::xml_node node, std::string_view attrName);

    // Record readers over parallel attributes: one record per item of the
    // first list, item i of every other list. Missing first list: nothing.
    // Every other list must have as many items as the first (a missing
    // enchant-value list gives 0) and every item must be a number.
    static bool GetSplitList(pugi::xml_node node, std::string_view type, std::string_view condition,
                             std::string_view value, std::vector<ContentsFunctionData>& list);
    static bool GetSplitList(pugi::xml_node node, std::string_view type, std::string_view condition,
                             std::string_view value, std::string_view enchantValue,
                             std::vector<CharacterFunctionData>& list);
    static bool GetSplitList(pugi::xml_node node, std::string_view needType, std::string_view needCondition,
                             std::string_view type, std::string_view condition, std::string_view value,
                             std::string_view enchantValue,
                             std::vector<NeedConditionCharacterFunctionData>& list);
    static bool GetSplitList(pugi::xml_node node, std::string_view type, std::string_view condition,
                             std::string_view value, std::vector<CriteriaData>& list);

    // Each field from the attribute whose name is passed.
    static void LoadData(SpriteData& data, pugi::xml_node node, std::string_view folder,
                         std::string_view atlas, std::string_view image);
    static void LoadData(PrefabData& data, pugi::xml_node node, std::string_view folder,
                         std::string_view prefab);
    static void LoadData(TextureData& data, pugi::xml_node node, std::string_view folder,
                         std::string_view texture);
    static void LoadData(SpineData& data, pugi::xml_node node, std::string_view folder,
                         std::string_view skeletonData, std::string_view scale);

    // "r,g,b" with integers 0..255 as a colour with alpha 1; white when the
    // attribute is missing or empty, or (logged) when it is not three integers.
    // Channels outside 0..255 are clamped.
    static glm::vec4 GetColor(pugi::xml_node node, std::string_view attrName);

  private:
    static void LogBadItem(pugi::xml_node node, std::string_view attrName, size_t index,
                           std::string_view item, const char* problem);
};

template <class T>
std::vector<T> TableBase::GetSplitList(pugi::xml_node node, std::string_view attrName) {
    std::vector<T> list;
    if constexpr (std::is_same_v<T, std::string>) {
        GetSplitList(node, attrName, list);
    } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, long> || std::is_same_v<T, long long> ||
                         std::is_same_v<T, short> || std::is_same_v<T, float> || std::is_same_v<T, double>) {
        std::optional<std::vector<std::string>> items = UtilXml::GetAttrVal_S_Split(node, attrName);
        if (!items) return list;
        for (size_t i = 0; i < items->size(); ++i) {
            std::optional<Decimal> d = XmlNumber::ParseDecimal((*items)[i]);
            std::optional<T> v = d ? XmlNumber::DecimalTo<T>(*d) : std::nullopt;
            if (v)
                list.push_back(*v);
            else
                LogBadItem(node, attrName, i, (*items)[i], d ? "is out of range" : "is no decimal");
        }
    }
    return list;
}
