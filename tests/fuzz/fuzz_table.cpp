// Table XML: every row read with each of the table readers.
#include "data/TableBase.h"
#include "tests/fuzz/FuzzEngine.h"

namespace {

// Exposes the table readers to arbitrary rows. The entry point passes the input to LoadXmlText on
// a fresh table, and the override of LoadXml below runs each row through the list, function-data,
// asset and colour readers. The results go into locals and are dropped, so no row affects the
// next.
class FuzzTable : public TableBase {
  public:
    using TableBase::LoadXml;
    // Declaring this override would hide the other LoadXml overloads of the base class, which is
    // why the using declaration above brings them back.
    void LoadXml(RowList rows) override {
        for (pugi::xml_node row : rows) {
            std::vector<Decimal> decimals;
            GetSplitList(row, "a", decimals);
            // The element type is given explicitly because it appears only in the result and
            // cannot be deduced from the arguments.
            GetSplitList<int>(row, "a");
            GetSplitList<short>(row, "b");
            GetSplitList<long long>(row, "b");
            GetSplitList<float>(row, "c");
            GetSplitList<double>(row, "c");
            GetSplitList<std::string>(row, "d");
            std::vector<ContentsFunctionData> contents;
            GetSplitList(row, "type", "condition", "value", contents);
            std::vector<CharacterFunctionData> character;
            GetSplitList(row, "type", "condition", "value", "enchant", character);
            std::vector<NeedConditionCharacterFunctionData> need;
            GetSplitList(row, "needType", "needCondition", "type", "condition", "value", "enchant", need);
            std::vector<CriteriaData> criteria;
            GetSplitList(row, "type", "condition", "value", criteria);
            SpriteData sprite;
            LoadData(sprite, row, "folder", "atlas", "image");
            PrefabData prefab;
            LoadData(prefab, row, "folder", "prefab");
            TextureData texture;
            LoadData(texture, row, "folder", "texture");
            SpineData spine;
            LoadData(spine, row, "folder", "skeleton", "scale");
            GetColor(row, "color");
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kFuzzMaxInput) return 0;
    FuzzEngine();
    FuzzTable table;
    table.LoadXmlText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    return 0;
}
