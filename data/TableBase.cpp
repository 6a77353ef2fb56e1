/*
 * Turns the XML behind a data table into typed values. LoadRows fetches the text asset named by
 * _xml, LoadXmlText parses it, and the document form of LoadXml empties the table and passes the
 * children of Root to the virtual row form that a subclass overrides. The static readers then
 * convert the attributes of a row. The four record readers share Columns, which checks list
 * lengths before any item is read, so a call adds either all its records or none.
 */
#include "data/TableBase.h"

#include <algorithm>

#include "engine/TypeRegistry.h"
#include "engine/assets/TextAsset.h"
#include "framework/base/Log.h"

QD_REGISTER_COMPONENT(TableBase)

namespace {

// The parallel lists of one record reader, checked before any record is made.
class Columns {
  public:
    explicit Columns(pugi::xml_node node) : _node(node) {}

    // The first list decides the record count; false when it is missing.
    bool First(std::string_view name) {
        // Must run before Add: it sets the count that Add measures other lists against, and its
        // list takes index 0, which the readers pass as a literal.
        _first = name;
        std::optional<std::vector<std::string>> items = UtilXml::GetAttrVal_S_Split(_node, name);
        if (!items) return false;
        _count = items->size();
        _lists.push_back(std::move(*items));
        return true;
    }
    // Another list; its index, or -1 when it is optional and missing.
    int Add(std::string_view name, bool optional = false) {
        std::optional<std::vector<std::string>> items = UtilXml::GetAttrVal_S_Split(_node, name);
        // The -1 is a valid list argument for Int and Float, which answer 0 for it. An optional
        // list that is present must still be long enough.
        if (!items && optional) return -1;
        const size_t have = items ? items->size() : 0;
        // Only a shorter list is refused; surplus items are never read. With 3 items in the first
        // list, 2 here fail and 4 pass. Testing _ok as well keeps the log to the first failure of
        // a reader call.
        if (have < _count && _ok) {
            Log::Error("Table data: attribute " + std::string(name) + " of <" + _node.name() + "> has " +
                       std::to_string(have) + " items, " + _first + " has " + std::to_string(_count));
            _ok = false;
        }
        // The list is stored even after a failure, so the indexes of later lists still follow the
        // order of the Add calls.
        _lists.push_back(items ? std::move(*items) : std::vector<std::string>{});
        return static_cast<int>(_lists.size()) - 1;
    }
    // Gives 0 once a length check has failed, so the readers' loops do not run and no index goes
    // past the end of a short list. Readers must therefore call it after their last Add.
    size_t count() const { return _ok ? _count : 0; }
    bool ok() const { return _ok; }

    int Int(int list, size_t i, std::string_view name) {
        // After the first bad item every further read gives 0 without parsing, so a call logs one
        // error while its loop runs out. The half-filled records are dropped by Append.
        if (list < 0 || !_ok) return 0;
        std::optional<int32_t> v = XmlNumber::ParseInt32(_lists[list][i]);
        if (!v) Bad(name, i, _lists[list][i], "32-bit integer");
        return v.value_or(0);
    }
    float Float(int list, size_t i, std::string_view name) {
        if (list < 0 || !_ok) return 0;
        // Parsed in double precision and narrowed to float only on return.
        std::optional<double> v = XmlNumber::ParseDouble(_lists[list][i]);
        if (!v) Bad(name, i, _lists[list][i], "number");
        return static_cast<float>(v.value_or(0));
    }

  private:
    void Bad(std::string_view name, size_t i, std::string_view item, const char* kind) {
        Log::Error("Table data: item " + std::to_string(i) + " of attribute " + std::string(name) + " of <" +
                   _node.name() + "> is no " + kind + ": \"" + std::string(item) + "\"");
        _ok = false;
    }

    // A pugixml node is a handle that does not own its document, so the document must outlive this
    // object.
    pugi::xml_node _node;
    std::string _first;
    size_t _count = 0;
    std::vector<std::vector<std::string>> _lists;
    bool _ok = true;
};

// The commit step of a record reader. Records are built in a separate vector, and the caller's
// list is touched only if every length and item was good; what the list held before stays in
// front.
template <class Record>
bool Append(const Columns& c, std::vector<Record>& made, std::vector<Record>& list) {
    if (!c.ok()) return false;
    list.insert(list.end(), made.begin(), made.end());
    return true;
}

}  // namespace

bool TableBase::LoadXml(const pugi::xml_document& doc) {
    // Clearing comes before the check for Root, so a document without it leaves the table empty
    // instead of keeping old rows.
    ClearData();
    pugi::xml_node root = doc.child("Root");
    if (!root) Log::Error(std::string("Table ") + TypeName() + ": the document has no <Root>");
    // With a null root, children() is an empty range, so the override is still called, with no
    // rows.
    LoadXml(root.children());
    return static_cast<bool>(root);
}

bool TableBase::LoadXmlText(std::string_view text, std::string_view source) {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size());
    // A parse failure returns before ClearData, so rows loaded earlier survive broken text.
    if (!r) {
        Log::Error(std::string("Table ") + TypeName() + ": " + std::string(source) + " is no XML (" +
                   r.description() + " at " + std::to_string(r.offset) + ")");
        return false;
    }
    return LoadXml(doc);
}

bool TableBase::LoadRows() {
    // A table that names no rows counts as loaded; neither ClearData nor LoadXml is called for it.
    if (_xml.empty()) return true;
    const std::string source = _xml.folder + _xml.name;
    std::shared_ptr<TextAsset> text = _xml.As<TextAsset>();
    if (!text) {
        Log::Error(std::string("Table ") + TypeName() + ": rows not found: " + source);
        return false;
    }
    return LoadXmlText(text->text(), source);
}

void TableBase::LogBadItem(pugi::xml_node node, std::string_view attrName, size_t index,
                           std::string_view item, const char* problem) {
    Log::Error("Table data: item " + std::to_string(index) + " of attribute " + std::string(attrName) +
               " of <" + node.name() + "> " + problem + ": \"" + std::string(item) + "\"");
}

// Unlike the record readers, this keeps the good items when one is bad: the items 1, x, 3 append 1
// and 3 and return false. Positions in the result can then differ from positions in the attribute.
bool TableBase::GetSplitList(pugi::xml_node node, std::string_view attrName, std::vector<Decimal>& list) {
    std::optional<std::vector<std::string>> items = UtilXml::GetAttrVal_S_Split(node, attrName);
    if (!items) return true;
    bool ok = true;
    for (size_t i = 0; i < items->size(); ++i) {
        if (std::optional<Decimal> d = XmlNumber::ParseDecimal((*items)[i])) {
            list.push_back(*d);
        } else {
            LogBadItem(node, attrName, i, (*items)[i], "is no decimal");
            ok = false;
        }
    }
    return ok;
}

void TableBase::GetSplitList(pugi::xml_node node, std::string_view attrName, std::vector<std::string>& list) {
    if (std::optional<std::vector<std::string>> items = UtilXml::GetAttrVal_S_Split(node, attrName))
        list.insert(list.end(), items->begin(), items->end());
}

bool TableBase::GetSplitList(pugi::xml_node node, std::string_view type, std::string_view condition,
                             std::string_view value, std::vector<ContentsFunctionData>& list) {
    Columns c(node);
    if (!c.First(type)) return true;
    // Separate declarators are evaluated left to right, so the lists get the indexes 1 and 2.
    const int cl = c.Add(condition), vl = c.Add(value);
    std::vector<ContentsFunctionData> made(c.count());
    for (size_t i = 0; i < made.size(); ++i) {
        made[i]._type = c.Int(0, i, type);
        made[i]._condition = c.Int(cl, i, condition);
        made[i]._value = c.Float(vl, i, value);
    }
    return Append(c, made, list);
}

bool TableBase::GetSplitList(pugi::xml_node node, std::string_view type, std::string_view condition,
                             std::string_view value, std::string_view enchantValue,
                             std::vector<CharacterFunctionData>& list) {
    Columns c(node);
    if (!c.First(type)) return true;
    // Only the enchant list is optional. When the attribute is missing, el is -1 and each record
    // gets an enchant value of 0.
    const int cl = c.Add(condition), vl = c.Add(value), el = c.Add(enchantValue, true);
    std::vector<CharacterFunctionData> made(c.count());
    for (size_t i = 0; i < made.size(); ++i) {
        made[i]._type = c.Int(0, i, type);
        made[i]._condition = c.Int(cl, i, condition);
        made[i]._value = c.Float(vl, i, value);
        made[i]._enchantValue = c.Float(el, i, enchantValue);
    }
    return Append(c, made, list);
}

bool TableBase::GetSplitList(pugi::xml_node node, std::string_view needType, std::string_view needCondition,
                             std::string_view type, std::string_view condition, std::string_view value,
                             std::string_view enchantValue,
                             std::vector<NeedConditionCharacterFunctionData>& list) {
    Columns c(node);
    if (!c.First(needType)) return true;
    // The condition pair and the function come from one flat set of parallel lists, so item i of
    // all of them describes the same record. The needed type decides the count.
    const int nc = c.Add(needCondition), tl = c.Add(type), cl = c.Add(condition), vl = c.Add(value),
              el = c.Add(enchantValue, true);
    std::vector<NeedConditionCharacterFunctionData> made(c.count());
    for (size_t i = 0; i < made.size(); ++i) {
        made[i]._needConditionType = c.Int(0, i, needType);
        made[i]._needConditionValue = c.Int(nc, i, needCondition);
        CharacterFunctionData& f = made[i]._characterFunction;
        f._type = c.Int(tl, i, type);
        f._condition = c.Int(cl, i, condition);
        f._value = c.Float(vl, i, value);
        f._enchantValue = c.Float(el, i, enchantValue);
    }
    return Append(c, made, list);
}

bool TableBase::GetSplitList(pugi::xml_node node, std::string_view type, std::string_view condition,
                             std::string_view value, std::vector<CriteriaData>& list) {
    Columns c(node);
    if (!c.First(type)) return true;
    const int cl = c.Add(condition), vl = c.Add(value);
    std::vector<CriteriaData> made(c.count());
    for (size_t i = 0; i < made.size(); ++i) {
        made[i]._type = c.Int(0, i, type);
        made[i]._condition = c.Int(cl, i, condition);
        // Here the value is read as an integer, so a fractional item fails the whole call, while
        // the readers above take it as a float.
        made[i]._value = c.Int(vl, i, value);
    }
    return Append(c, made, list);
}

void TableBase::LoadData(SpriteData& data, pugi::xml_node node, std::string_view folder,
                         std::string_view atlas, std::string_view image) {
    // All three fields are overwritten, so a reused object keeps nothing from an earlier row. An
    // empty image makes SpriteData::IsActive false.
    data._folder = UtilXml::GetAttrVal_S(node, folder);
    data._atlas = UtilXml::GetAttrVal_S(node, atlas);
    data._image = UtilXml::GetAttrVal_S(node, image);
}

void TableBase::LoadData(PrefabData& data, pugi::xml_node node, std::string_view folder,
                         std::string_view prefab) {
    data._folder = UtilXml::GetAttrVal_S(node, folder);
    data._prefab = UtilXml::GetAttrVal_S(node, prefab);
}

void TableBase::LoadData(TextureData& data, pugi::xml_node node, std::string_view folder,
                         std::string_view texture) {
    data._folder = UtilXml::GetAttrVal_S(node, folder);
    data._texture = UtilXml::GetAttrVal_S(node, texture);
}

void TableBase::LoadData(SpineData& data, pugi::xml_node node, std::string_view folder,
                         std::string_view skeletonData, std::string_view scale) {
    data._folder = UtilXml::GetAttrVal_S(node, folder);
    data._data = UtilXml::GetAttrVal_S(node, skeletonData);
    data._scale = UtilXml::GetAttrVal_F(node, scale);
}

glm::vec4 TableBase::GetColor(pugi::xml_node node, std::string_view attrName) {
    const glm::vec4 white(1, 1, 1, 1);
    const std::string text = UtilXml::GetAttrVal_S(node, attrName);
    if (text.empty()) return white;
    const std::vector<std::string> items = UtilXml::Split(text);
    int rgb[3] = {0, 0, 0};
    for (size_t i = 0; i < 3; ++i) {
        // Too few items take the same path as an item that is no integer. Items after the third
        // are ignored.
        std::optional<int32_t> v = i < items.size() ? XmlNumber::ParseInt32(items[i]) : std::nullopt;
        if (!v) {
            Log::Error("Table data: attribute " + std::string(attrName) + " of <" + node.name() +
                       "> is no colour r,g,b: \"" + text + "\"");
            return white;
        }
        // Clamped before the division, so each channel ends in 0 to 1: "300,128,0" becomes 255,
        // 128, 0 and then 1.0, about 0.502, 0.0.
        rgb[i] = std::clamp(*v, 0, 255);
    }
    return glm::vec4(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f);
}
