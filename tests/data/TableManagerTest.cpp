/*
 * Exercises the table loader from asset files to lookups, using small table classes whose base
 * writes each operation into one shared trace. A typical test writes templates and row files into
 * an asset tree, picks a language through Option, and calls LoadData or LoadCommonData on the
 * single TableManager. It then compares the trace, the kept rows and the registered names with
 * what the load should have left. The trace is static and outlives a test, so the fixture empties
 * it before each one. The last tests cover row parsing on a lone table and the lookups of text and
 * configuration values.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "data/TableManager.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "framework/base/Option.h"
#include "tests/support/AssetTreeApp.h"
#include "tests/support/LogCapture.h"

namespace {

// What the tables did, in order, as "Class.Operation".
struct Trace {
    // Every table class appends to this one list, so it shows the order between tables as well as
    // the steps within one.
    static inline std::vector<std::string> lines;
};

// A table that keeps the "name" of each row and records its operations.
template <class Self>
class TracedTable : public TableBase {
  public:
    // Holds one entry per row in document order, so a test can tell which row file a table was
    // filled from.
    std::vector<std::string> _names;
    // Starts as true so that false after a load proves two things: CalcData ran, and the manager
    // could not find the table at that moment.
    bool _registeredInCalc = true;
    // The names the manager listed during the global pass. It stays empty as long as that pass has
    // not reached this table.
    std::vector<std::string> _tablesInGlobalCalc;

    void ClearData() override {
        Trace::lines.push_back(std::string(Self::kTypeName) + ".ClearData");
        _names.clear();
    }
    // Appends without clearing first. It relies on ClearData having run before it, otherwise a
    // second load would add its rows to the old ones.
    void LoadXml(RowList rows) override {
        Trace::lines.push_back(std::string(Self::kTypeName) + ".LoadXml");
        for (pugi::xml_node row : rows) _names.push_back(UtilXml::GetAttrVal_S(row, "name"));
    }
    // Asks the manager for this very class, which is why the base needs Self: each subclass checks
    // its own registration and not that of another table.
    void CalcData() override {
        Trace::lines.push_back(std::string(Self::kTypeName) + ".CalcData");
        _registeredInCalc = TableManager::Get<Self>() != nullptr;
    }
    // Takes a copy of the names, so the recorded list keeps the state of the pass even if tables
    // are registered or cleared later.
    void GlobalCalcData() override {
        Trace::lines.push_back(std::string(Self::kTypeName) + ".GlobalCalcData");
        _tablesInGlobalCalc = TableManager::Instance()->TableNames();
    }
};

// Passing the class itself as Self puts its own type name into the trace and makes Get look up
// this class.
class TestItemTable : public TracedTable<TestItemTable> {
    QD_COMPONENT(TestItemTable)
};
// The registered type name is what the templates below give in their type attribute, so the two
// spellings must agree.
QD_REGISTER_COMPONENT(TestItemTable)

class TestShopTable : public TracedTable<TestShopTable> {
    QD_COMPONENT(TestShopTable)
};
QD_REGISTER_COMPONENT(TestShopTable)

class TestTextTable : public TracedTable<TestTextTable> {
    QD_COMPONENT(TestTextTable)
};
// All three language templates name this class. Since a class can be registered once, the language
// filter has to leave at most one of them in a load.
QD_REGISTER_COMPONENT(TestTextTable)

class TestCommonTable : public TracedTable<TestCommonTable> {
    QD_COMPONENT(TestCommonTable)
};
// Its template is written to the common folder only, which lets a test tell that load from the
// title load.
QD_REGISTER_COMPONENT(TestCommonTable)

std::string TableTemplate(const std::string& name, const std::string& type, const std::string& rows) {
    // The rows argument names the row file in asset form: "XmlConvert/:ItemRows#Text" leads to
    // XmlConvert/ItemRows.xml. Arguments are pasted in unescaped, so they must not hold quotes or
    // other XML special characters.
    return "<Object name=\"" + name + "\"><Component type=\"" + type + "\" _xml=\"" + rows + "\"/></Object>";
}

// Builds the document shape the tables read: Rows({"a"}) gives <Root><Row name="a"/></Root>. Names
// are not escaped here either.
std::string Rows(std::initializer_list<const char*> names) {
    std::string xml = "<Root>";
    for (const char* n : names) xml += std::string("<Row name=\"") + n + "\"/>";
    return xml + "</Root>";
}

class TableManagerTest : public ::testing::Test {
  protected:
    // gtest builds a new fixture object for each test, but the static trace is not part of it and
    // would carry over lines from the test before.
    void SetUp() override { Trace::lines.clear(); }

    // The title folder: two tables, a template without a table, and one
    // language table per language.
    void WriteTitleTables() {
        app.Write("XmlConvert/Prefab_TestItemTable.prefab.xml",
                  TableTemplate("Prefab_TestItemTable", "TestItemTable", "XmlConvert/:ItemRows#Text"));
        app.Write("XmlConvert/ItemRows.xml", Rows({"sword", "shield"}));
        app.Write("XmlConvert/Prefab_TestShopTable.prefab.xml",
                  TableTemplate("Prefab_TestShopTable", "TestShopTable", "XmlConvert/:ShopRows#Text"));
        app.Write("XmlConvert/ShopRows.xml", Rows({"potion"}));
        // An object without any component. The load has to step over it without failing and
        // without keeping it.
        app.Write("XmlConvert/Prefab_NoTable.prefab.xml", "<Object name=\"Prefab_NoTable\"/>");
        for (const char* suffix : {"", "_English", "_Japanese"}) {
            const std::string name = std::string("Prefab_LanguageText") + suffix;
            const std::string rows = std::string("LanguageRows") + suffix;
            app.Write("XmlConvert/" + name + ".prefab.xml",
                      TableTemplate(name, "TestTextTable", "XmlConvert/:" + rows + "#Text"));
            // For "_English" the pointer moves past the underscore and the row is named "English";
            // the empty suffix gives "Korean". The row name therefore tells which language file
            // was read.
            app.Write("XmlConvert/" + rows + ".xml", Rows({suffix[0] ? suffix + 1 : "Korean"}));
        }
    }

    AssetTreeApp app;
};

// Instance must keep returning the same object, since Get and the other static calls all work on
// it.
TEST_F(TableManagerTest, InstanceIsOneKeptObjectNamedAfterTheClass) {
    TableManager* m = TableManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->name(), "TableManager");
    EXPECT_TRUE(m->gameObject()->keepAcrossLoads());
    EXPECT_EQ(TableManager::Instance(), m);
    EXPECT_EQ(m->GetLanguage(), "") << "empty until SetLanguage runs";
    EXPECT_FALSE(m->isLoaded());
    EXPECT_EQ(TableManager::Get<TestItemTable>(), nullptr) << "never registered";
}

TEST_F(TableManagerTest, LanguageSuffix) {
    struct Case {
        Option::Language language;
        const char* suffix;
    };
    // Korean and Unknown share the empty suffix, so an unset language falls back to the unsuffixed
    // tables.
    const Case cases[] = {{Option::Language::Korean, ""},
                          {Option::Language::English, "_English"},
                          {Option::Language::Chinese, "_Chinese"},
                          {Option::Language::Japanese, "_Japanese"},
                          {Option::Language::Unknown, ""}};
    TableManager* m = TableManager::Instance();
    for (const Case& c : cases) {
        Option::SetLanguage(c.language);
        // SetLanguage returns the suffix it has just derived from Option, and GetLanguage must
        // then give the same value. Changing Option alone is not what the test relies on.
        EXPECT_EQ(m->SetLanguage(), c.suffix);
        EXPECT_EQ(m->GetLanguage(), c.suffix);
    }
}

// IsLanguageCheck answers true for a template that must be skipped, so the flags below read as
// "skip" and not as "load".
TEST_F(TableManagerTest, LanguageFilter) {
    struct Case {
        const char* name;
        bool skipUnsuffixed;  // under Korean / Unknown
        bool skipEnglish;
        bool skipJapanese;
    };
    // Each row gives a template name and whether it is skipped under each suffix. In
    // "Prefab_Language_Text_English" the compared part is "_Text_English", which equals no
    // language suffix, so the template is skipped under every language tried.
    const Case cases[] = {
        {"Prefab_LanguageText", false, true, true},
        {"Prefab_LanguageText_English", true, false, true},
        {"Prefab_LanguageText_Japanese", true, true, false},
        {"LanguageText_English", true, false, true},
        {"Prefab_ItemTable", false, false, false},  // no "Language": always loaded
        {"Prefab_Item_English", false, false, false},
        {"Prefab_Language_Text_English", true, true, true},    // the suffix is all after the first "_"
        {"Prefab_languageText_English", false, false, false},  // "Language" is matched exactly
    };
    TableManager* m = TableManager::Instance();
    // The member pointer picks the expected column for a language. Korean and Unknown point to the
    // same column because both have the empty suffix.
    const std::pair<Option::Language, bool Case::*> languages[] = {
        {Option::Language::Korean, &Case::skipUnsuffixed},
        {Option::Language::Unknown, &Case::skipUnsuffixed},
        {Option::Language::English, &Case::skipEnglish},
        {Option::Language::Japanese, &Case::skipJapanese}};
    for (auto [language, expected] : languages) {
        Option::SetLanguage(language);
        // The filter compares with the manager's stored suffix, so it has to be refreshed after
        // each change of Option.
        m->SetLanguage();
        for (const Case& c : cases)
            EXPECT_EQ(m->IsLanguageCheck(c.name), c.*expected)
                << c.name << " under " << Option::Name(language);
    }
}

TEST_F(TableManagerTest, LoadDataRegistersByClassAndCalculatesInOrder) {
    WriteTitleTables();
    // LoadData has to pick the suffix up from Option itself, as this test does not call
    // SetLanguage.
    Option::SetLanguage(Option::Language::English);
    TableManager* m = TableManager::Instance();
    EXPECT_TRUE(m->LoadData());
    EXPECT_TRUE(m->isLoaded());
    EXPECT_EQ(m->GetLanguage(), "_English");

    // The names follow the order of the template files: Prefab_LanguageText_English sorts before
    // Prefab_TestItemTable, and that before Prefab_TestShopTable. They are class names, not
    // template names.
    EXPECT_EQ(m->TableNames(), (std::vector<std::string>{"TestTextTable", "TestItemTable", "TestShopTable"}));
    // Rows are read, then CalcData runs before the table is registered; the
    // global pass follows once every table of the folder is in.
    EXPECT_EQ(Trace::lines, (std::vector<std::string>{
                                "TestTextTable.ClearData", "TestTextTable.LoadXml", "TestTextTable.CalcData",
                                "TestItemTable.ClearData", "TestItemTable.LoadXml", "TestItemTable.CalcData",
                                "TestShopTable.ClearData", "TestShopTable.LoadXml", "TestShopTable.CalcData",
                                "TestTextTable.GlobalCalcData", "TestItemTable.GlobalCalcData",
                                "TestShopTable.GlobalCalcData"}));

    auto* items = TableManager::Get<TestItemTable>();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items, m->GetData<TestItemTable>());
    EXPECT_EQ(items->_names, (std::vector<std::string>{"sword", "shield"}));
    // CalcData may not look up its own table through the manager; work that needs other tables
    // belongs in GlobalCalcData.
    EXPECT_FALSE(items->_registeredInCalc);
    // Three names in the item table's copy show that the shop table, which loads after it, was
    // already registered when the global pass began.
    EXPECT_EQ(items->_tablesInGlobalCalc.size(), 3u);
    EXPECT_EQ(items->gameObject()->parent(), m->gameObject()) << "tables live under the manager";

    auto* text = TableManager::Get<TestTextTable>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->_names, (std::vector<std::string>{"English"})) << "only the English language table";
    app.Step();  // destroyed objects go at the end of the frame
    EXPECT_EQ(m->gameObject()->childCount(), 3u) << "the template without a table is not kept";
}

TEST_F(TableManagerTest, EachLanguageLoadsItsOwnTextTable) {
    WriteTitleTables();
    const std::pair<Option::Language, const char*> cases[] = {{Option::Language::Korean, "Korean"},
                                                              {Option::Language::Unknown, "Korean"},
                                                              {Option::Language::English, "English"},
                                                              {Option::Language::Japanese, "Japanese"}};
    for (auto [language, rows] : cases) {
        // Tables of the previous round have to go first, because registering a class a second time
        // stops the load.
        TableManager::ClearData();
        Option::SetLanguage(language);
        ASSERT_TRUE(TableManager::Instance()->LoadData()) << Option::Name(language);
        auto* text = TableManager::Get<TestTextTable>();
        ASSERT_NE(text, nullptr) << Option::Name(language);
        EXPECT_EQ(text->_names, (std::vector<std::string>{rows})) << Option::Name(language);
    }
    // Chinese has no table of its own, and the unsuffixed one serves Korean only.
    TableManager::ClearData();
    // The suffix "_Chinese" matches none of the three language templates, so all are skipped. The
    // load still succeeds, and tables without "Language" in their name are not affected.
    Option::SetLanguage(Option::Language::Chinese);
    ASSERT_TRUE(TableManager::Instance()->LoadData());
    EXPECT_EQ(TableManager::Get<TestTextTable>(), nullptr);
    EXPECT_NE(TableManager::Get<TestItemTable>(), nullptr);
}

TEST_F(TableManagerTest, CommonDataLoadsItsFolderWithoutTheGlobalPass) {
    WriteTitleTables();
    app.Write("Common/XML/Prefab_TestCommonTable.prefab.xml",
              TableTemplate("Prefab_TestCommonTable", "TestCommonTable", "Common/XML/:CommonRows#Text"));
    app.Write("Common/XML/CommonRows.xml", Rows({"a", "b", "c"}));
    TableManager* m = TableManager::Instance();
    EXPECT_TRUE(m->LoadCommonData());
    // A common load does not count as the finished load; the flag waits for LoadData.
    EXPECT_FALSE(m->isLoaded());
    EXPECT_EQ(m->TableNames(), (std::vector<std::string>{"TestCommonTable"}));
    // CalcData as the last line shows that no GlobalCalcData followed.
    EXPECT_EQ(Trace::lines.back(), "TestCommonTable.CalcData");

    // The title load afterwards runs the global pass over every table, common ones included.
    EXPECT_TRUE(m->LoadData());
    // One common table plus item, shop and a single text table make four, so the title load adds
    // to the common tables and does not replace them.
    EXPECT_EQ(m->TableNames().size(), 4u);
    EXPECT_EQ(TableManager::Get<TestCommonTable>()->_tablesInGlobalCalc.size(), 4u);
    // Still three rows and not six: the title load did not read the common rows again.
    EXPECT_EQ(TableManager::Get<TestCommonTable>()->_names.size(), 3u);
}

// The same folder below ExcludeResource is searched too. The template keeps its plain
// "XmlConvert/" row path, so the rows must be found through that second tree as well.
TEST_F(TableManagerTest, TablesOnlyInTheExcludedTreeAreFound) {
    app.Write("ExcludeResource/XmlConvert/Prefab_TestShopTable.prefab.xml",
              TableTemplate("Prefab_TestShopTable", "TestShopTable", "XmlConvert/:ShopRows#Text"));
    app.Write("ExcludeResource/XmlConvert/ShopRows.xml", Rows({"elixir"}));
    ASSERT_TRUE(TableManager::Instance()->LoadData());
    ASSERT_NE(TableManager::Get<TestShopTable>(), nullptr);
    EXPECT_EQ(TableManager::Get<TestShopTable>()->_names, (std::vector<std::string>{"elixir"}));
}

TEST_F(TableManagerTest, SecondTableOfAClassStopsTheFolder) {
    WriteTitleTables();
    // Sorts between the item and shop tables.
    app.Write("XmlConvert/Prefab_TestItemTable2.prefab.xml",
              TableTemplate("Prefab_TestItemTable2", "TestItemTable", "XmlConvert/:ShopRows#Text"));
    // Under Korean the unsuffixed text table loads, then the item table, and the second item
    // template then ends the folder before the shop table.
    Option::SetLanguage(Option::Language::Korean);
    LogCapture log;
    TableManager* m = TableManager::Instance();
    EXPECT_FALSE(m->LoadData());
    EXPECT_TRUE(log.Contains("a table TestItemTable is registered already"));
    EXPECT_TRUE(log.Contains("the load of XmlConvert/ stopped"));
    EXPECT_FALSE(m->isLoaded());
    EXPECT_EQ(TableManager::Get<TestShopTable>(), nullptr) << "templates after the error are not loaded";
    EXPECT_EQ(TableManager::Get<TestItemTable>()->_names, (std::vector<std::string>{"sword", "shield"}))
        << "the first table stays";
    // A stopped folder must not reach the global pass, as tables that others depend on may be
    // absent.
    for (const std::string& line : Trace::lines) EXPECT_EQ(line.find("GlobalCalcData"), std::string::npos);
    // LoadEnd sets the loaded flag on its own, even after a load that returned false.
    m->LoadEnd();
    EXPECT_TRUE(m->isLoaded());
}

// Three different row failures, one per table: a document that does not parse, a row file that
// does not exist, and a document with the wrong top element.
TEST_F(TableManagerTest, BrokenRowsAreLoggedAndTheTableStaysEmpty) {
    app.Write("XmlConvert/Prefab_TestItemTable.prefab.xml",
              TableTemplate("Prefab_TestItemTable", "TestItemTable", "XmlConvert/:ItemRows#Text"));
    // The Row element is never closed, so </Root> does not match it and the parser rejects the
    // whole document.
    app.Write("XmlConvert/ItemRows.xml", "<Root><Row name=\"a\"></Root>");
    app.Write("XmlConvert/Prefab_TestShopTable.prefab.xml",
              TableTemplate("Prefab_TestShopTable", "TestShopTable", "XmlConvert/:NoSuchRows#Text"));
    app.Write("XmlConvert/Prefab_TestTextTable.prefab.xml",
              TableTemplate("Prefab_TestTextTable", "TestTextTable", "XmlConvert/:OtherRoot#Text"));
    app.Write("XmlConvert/OtherRoot.xml", "<Rows><Row name=\"a\"/></Rows>");
    LogCapture log;
    TableManager* m = TableManager::Instance();
    // Bad rows do not fail the load. The tables are registered all the same, so callers get an
    // empty table and not null, unlike with a duplicate class.
    EXPECT_TRUE(m->LoadData());
    EXPECT_TRUE(log.Contains("ItemRows is no XML"));
    EXPECT_TRUE(log.Contains("rows not found: XmlConvert/NoSuchRows"));
    EXPECT_TRUE(log.Contains("TestTextTable: the document has no <Root>"));
    ASSERT_NE(TableManager::Get<TestItemTable>(), nullptr);
    EXPECT_TRUE(TableManager::Get<TestItemTable>()->_names.empty());
    ASSERT_NE(TableManager::Get<TestTextTable>(), nullptr);
    EXPECT_TRUE(TableManager::Get<TestTextTable>()->_names.empty());
    EXPECT_NE(TableManager::Get<TestShopTable>(), nullptr);
}

TEST_F(TableManagerTest, ClearDataDestroysTheTablesAndKeepsTheManager) {
    WriteTitleTables();
    TableManager* m = TableManager::Instance();
    ASSERT_TRUE(m->LoadData());
    // Both pointers are taken before the clear, since afterwards the manager can no longer lead to
    // the table object.
    GameObject* managerObject = m->gameObject();
    GameObject* tableObject = TableManager::Get<TestItemTable>()->gameObject();
    TableManager::ClearData();
    EXPECT_FALSE(managerObject->IsDestroyed());
    // The object is only marked here and can still be read until the frame ends. After the Step
    // below, this pointer must not be used again.
    EXPECT_TRUE(tableObject->IsDestroyed());
    // The children are gone from the manager at once, without waiting for the end of the frame.
    EXPECT_EQ(managerObject->childCount(), 0u);
    EXPECT_FALSE(m->isLoaded());
    EXPECT_EQ(TableManager::Get<TestItemTable>(), nullptr);
    TableManager::ClearData();  // nothing left: no effect

    EXPECT_EQ(TableManager::Instance(), m);
    app.Step(2);  // the destroyed objects go without trouble
    EXPECT_EQ(TableManager::Instance(), m);
    ASSERT_TRUE(m->LoadData());  // and the tables load again
    EXPECT_NE(TableManager::Get<TestItemTable>(), nullptr);
}

TEST_F(TableManagerTest, TableReadsRowsFromXmlText) {
    // The table sits on an object of its own and is never registered, so parsing is tested without
    // the manager.
    auto* table = GameObject::Create("Table")->AddComponent<TestItemTable>();
    TableBase& base = *table;
    EXPECT_TRUE(base.LoadXmlText(R"(<?xml version="1.0" encoding="utf-8"?>
        <Root>
          <!-- <Row name="commented"/> -->
          <Row name="a"/>
          <Row name="b" extra="1"/>
        </Root>)",
                                 "inline"));
    // The commented row is not counted, and the extra attribute on the second row does no harm.
    EXPECT_EQ(table->_names, (std::vector<std::string>{"a", "b"}));
    // A second load replaces the rows.
    EXPECT_TRUE(base.LoadXmlText("<Root><Row name=\"c\"/></Root>", "inline"));
    EXPECT_EQ(table->_names, (std::vector<std::string>{"c"}));
    // A document with another top element clears the table and reads nothing.
    LogCapture log;
    // The old row "c" is gone although the load failed: clearing comes before the check of the top
    // element.
    EXPECT_FALSE(base.LoadXmlText("<Table><Row name=\"d\"/></Table>", "inline"));
    EXPECT_TRUE(table->_names.empty());
    // The second argument is just a label for the log, as the next check shows. Empty text counts
    // as a failed parse, not as a table without rows.
    EXPECT_FALSE(base.LoadXmlText("", "empty"));
    EXPECT_TRUE(log.Contains("empty is no XML"));
    EXPECT_TRUE(table->LoadRows()) << "no rows named: nothing to read";
}

// Having no templates is a success, so isLoaded still becomes true. A null template is likewise
// accepted as nothing to load.
TEST_F(TableManagerTest, EmptyFoldersLoadNothing) {
    TableManager* m = TableManager::Instance();
    EXPECT_TRUE(m->LoadCommonData());
    EXPECT_TRUE(m->LoadData());
    EXPECT_TRUE(m->isLoaded());
    EXPECT_TRUE(m->TableNames().empty());
    EXPECT_TRUE(m->LoadPrefabData(nullptr));
}

// This game carries no text and no configuration.
TEST_F(TableManagerTest, TextAndConfigurationLookupsAnswerEmpty) {
    LogCapture log;
    // Covers zero, negative and extreme ids, so no id may be used as an index without a range
    // check.
    for (int id : {0, 1, 42, 1000, 99999, -1, INT_MIN, INT_MAX}) {
        EXPECT_EQ(TableManager::String(id), "") << id;
        EXPECT_EQ(TableManager::CommonString(id), "") << id;
    }
    for (const char* key : {"", "MaxLevel", "ServerAddress", "0"}) {
        EXPECT_EQ(TableManager::GameConfig(key), "") << key;
        // An absent key gives back the caller's default unchanged for each type, while the calls
        // without a default answer zero or an empty string.
        EXPECT_EQ(TableManager::GameConfig<int>(key, 7), 7) << key;
        EXPECT_EQ(TableManager::GameConfig<float>(key, 7.5f), 7.5f) << key;
        EXPECT_EQ(TableManager::GameConfig<std::string>(key, "dflt"), "dflt") << key;
        EXPECT_EQ(TableManager::GameConfig(key, "dflt"), "dflt") << key;
        EXPECT_EQ(TableManager::GameConfigInt(key), 0);
        EXPECT_EQ(TableManager::GameConfigShort(key), 0);
        EXPECT_EQ(TableManager::GameConfigDecimal(key), 0);
    }
    EXPECT_TRUE(log.lines.empty()) << "defaults are no error";
}

TEST_F(TableManagerTest, ConfigurationConversion) {
    struct Case {
        const char* text;
        int asInt;
        bool intLogged;
    };
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Blank text gives the
    // default 7 silently, while text that is no plain number, or 99999999999, which exceeds int,
    // gives 7 with a log line.
    const Case cases[] = {
        {"12", 12, false},  {" -3 ", -3, false},      {"2.5", 2, false}, {"3.5", 4, false},
        {"", 7, false},     {"   ", 7, false},        {"abc", 7, true},  {"1e3", 7, true},
        {"12abc", 7, true}, {"99999999999", 7, true},
    };
    for (const Case& c : cases) {
        // A new capture per case, so a line logged for one text cannot count for the next.
        LogCapture log;
        EXPECT_EQ(TableManager::ConvertConfig<int>("Key", c.text, 7), c.asInt) << '"' << c.text << '"';
        EXPECT_EQ(log.Contains("no Numberic Key - int"), c.intLogged) << '"' << c.text << '"';
    }
    LogCapture log;
    // 40000 fits an int but is above the short maximum of 32767, so the default 1 comes back.
    EXPECT_EQ(TableManager::ConvertConfig<short>("S", "40000", 1), 1);
    EXPECT_TRUE(log.Contains("no Numberic S - short"));
    EXPECT_FLOAT_EQ(TableManager::ConvertConfig<float>("F", "0.25", 1), 0.25f);
    EXPECT_EQ(TableManager::ConvertConfig<double>("D", "-1.125", 1), -1.125);
    // Text keeps its outer spaces, but text of spaces alone counts as blank and gives the default.
    EXPECT_EQ(TableManager::ConvertConfig<std::string>("T", " text ", "d"), " text ");
    EXPECT_EQ(TableManager::ConvertConfig<std::string>("T", " ", "d"), "d");
    EXPECT_TRUE(TableManager::ConvertConfig<bool>("B", "1", false));
    EXPECT_FALSE(TableManager::ConvertConfig<bool>("B", "0", true));
}

}  // namespace
