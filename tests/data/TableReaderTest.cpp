/*
 * Checks how TableBase turns the comma-separated attributes of one XML element into typed lists,
 * records, resource descriptions and colours. A test writes its attributes as literal text, lets
 * Row parse them, calls a reader on the node and compares the values. Where bad data matters, a
 * LogCapture is set up before the call and searched afterwards. The readers that take a vector
 * append to it, so several tests begin with a filled one to tell appending from replacing.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "data/TableBase.h"
#include "tests/support/LogCapture.h"

namespace {

// Keeps the parsed document alive for the node it hands out. A pugixml node is a light handle into
// its document, so a node must not be used once its Row is gone.
class Row {
  public:
    explicit Row(const std::string& attrs) {
        const std::string xml = "<Root><Row " + attrs + "/></Root>";
        // A constructor cannot use the ASSERT macros, which return from the function, so malformed
        // attribute text is recorded as a failure and the test carries on.
        EXPECT_TRUE(_doc.load_string(xml.c_str())) << xml;
    }
    pugi::xml_node node() const { return _doc.child("Root").child("Row"); }

  private:
    pugi::xml_document _doc;
};

TEST(TableReaderTest, NumberListsConvertEachItem) {
    // The empty item in n and s must vanish rather than become 0 or "". The second number in big
    // fits a long long but not a 32-bit int.
    Row row(R"(n="1,2.5,,-3" s="a,,b" bad="1,x,3" big="1,3000000000" half="0.5,1.5,2.5,-2.5")");

    EXPECT_EQ(TableBase::GetSplitList<std::string>(row.node(), "s"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(TableBase::GetSplitList<float>(row.node(), "n"), (std::vector<float>{1, 2.5f, -3}));
    EXPECT_EQ(TableBase::GetSplitList<double>(row.node(), "n"), (std::vector<double>{1, 2.5, -3}));
    EXPECT_EQ(TableBase::GetSplitList<long long>(row.node(), "big"),
              (std::vector<long long>{1, 3000000000LL}));
    // Integers take the decimal rounded half to even.
    EXPECT_EQ(TableBase::GetSplitList<int>(row.node(), "half"), (std::vector<int>{0, 2, 2, -2}));
    // 2.5 lies midway between 2 and 3 and goes to the even 2. With half, 1.5 and 2.5 both give 2
    // for the same reason.
    EXPECT_EQ(TableBase::GetSplitList<short>(row.node(), "n"), (std::vector<short>{1, 2, -3}));
    // Types that are neither text nor numbers give nothing.
    EXPECT_TRUE(TableBase::GetSplitList<bool>(row.node(), "n").empty());
    // An absent attribute gives the same empty list as an unsupported type, so emptiness alone
    // does not tell a caller which it was.
    EXPECT_TRUE(TableBase::GetSplitList<int>(row.node(), "missing").empty());

    LogCapture log;
    // The returning form drops an item it cannot read and goes on: "1,x,3" gives 1 and 3, and the
    // log quotes the dropped text.
    EXPECT_EQ(TableBase::GetSplitList<int>(row.node(), "bad"), (std::vector<int>{1, 3}));
    EXPECT_TRUE(log.Contains("\"x\""));
    EXPECT_EQ(TableBase::GetSplitList<int>(row.node(), "big"), (std::vector<int>{1}))
        << "3000000000 does not fit";
    EXPECT_TRUE(log.Contains("out of range"));
}

TEST(TableReaderTest, AppendingListFormsKeepWhatIsThere) {
    Row row(R"(n="4,5" s="x,y" bad="1,,oops")");
    // The 9 is there first, so the later comparisons show both that new items go to the end and
    // that old ones survive.
    std::vector<Decimal> d{9};
    EXPECT_TRUE(TableBase::GetSplitList(row.node(), "n", d));
    // An absent attribute counts as success and leaves the vector alone.
    EXPECT_TRUE(TableBase::GetSplitList(row.node(), "missing", d));
    EXPECT_EQ(d, (std::vector<Decimal>{9, 4, 5}));
    LogCapture log;
    // An unreadable item makes the call return false, yet the 1 read before it stays in the
    // vector. Callers that need all or nothing must not rely on this form to undo its work.
    EXPECT_FALSE(TableBase::GetSplitList(row.node(), "bad", d));
    EXPECT_EQ(d, (std::vector<Decimal>{9, 4, 5, 1}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    std::vector<std::string> s{"w"};
    TableBase::GetSplitList(row.node(), "s", s);
    TableBase::GetSplitList(row.node(), "missing", s);
    EXPECT_EQ(s, (std::vector<std::string>{"w", "x", "y"}));
}

TEST(TableReaderTest, RecordReadersPairItemsByPosition) {
    // The lists differ in length on purpose: the first list named in a call sets how many records
    // are made, and surplus items in longer lists are ignored.
    Row row(R"(t="1,2,3" c="10,20,30,40" v="0.5,1.5,2" e="7,8,9" nt="5,6" nc="50,60")");
    std::vector<ContentsFunctionData> contents(1);  // appended after what is there
    ASSERT_TRUE(TableBase::GetSplitList(row.node(), "t", "c", "v", contents));
    ASSERT_EQ(contents.size(), 4u);
    // One record was there and t adds three, so index 3 holds the third item of each list: 3, 30
    // and 2. The 40 in c has no partner in t and is not used.
    EXPECT_EQ(contents[3]._type, 3);
    EXPECT_EQ(contents[3]._condition, 30);
    EXPECT_FLOAT_EQ(contents[2]._value, 1.5f);

    std::vector<CharacterFunctionData> chars;
    ASSERT_TRUE(TableBase::GetSplitList(row.node(), "t", "c", "v", "e", chars));
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_FLOAT_EQ(chars[1]._enchantValue, 8);
    // The reader appends, so without this the size would be 6 rather than 3.
    chars.clear();
    ASSERT_TRUE(TableBase::GetSplitList(row.node(), "t", "c", "v", "noEnchant", chars));
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_FLOAT_EQ(chars[2]._enchantValue, 0) << "a missing enchant list gives 0";

    std::vector<NeedConditionCharacterFunctionData> need;
    // Here nt leads with two items, so two records come out although t, v and e hold three. Record
    // 1 takes the second item of each list: 6, 60, 2, 20, 1.5 and 8.
    ASSERT_TRUE(TableBase::GetSplitList(row.node(), "nt", "nc", "t", "c", "v", "e", need));
    ASSERT_EQ(need.size(), 2u);
    EXPECT_EQ(need[1]._needConditionType, 6);
    EXPECT_EQ(need[1]._needConditionValue, 60);
    EXPECT_EQ(need[1]._characterFunction._type, 2);
    EXPECT_EQ(need[1]._characterFunction._condition, 20);
    EXPECT_FLOAT_EQ(need[1]._characterFunction._value, 1.5f);
    EXPECT_FLOAT_EQ(need[1]._characterFunction._enchantValue, 8);

    std::vector<CriteriaData> criteria;
    ASSERT_TRUE(TableBase::GetSplitList(row.node(), "nt", "c", "nc", criteria));
    ASSERT_EQ(criteria.size(), 2u);
    EXPECT_EQ(criteria[0]._type, 5);
    EXPECT_EQ(criteria[0]._value, 50);

    // No first list: nothing, and no error.
    LogCapture log;
    // The vector still holds the four records from the first read, which shows that the call
    // neither adds nor clears.
    EXPECT_TRUE(TableBase::GetSplitList(row.node(), "none", "c", "v", contents));
    EXPECT_EQ(contents.size(), 4u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Data errors stop a record reader before it adds anything.
TEST(TableReaderTest, RecordReaderDataErrorsAddNothing) {
    struct Case {
        const char* attrs;
        const char* logPart;
    };
    // The first three cases have a list shorter than t, where an absent list counts as 0 items; an
    // absent e would be accepted, but a short one is not. The others hold one unreadable item,
    // numbered from 0. A condition of 1.5 is refused here, while the plain int list would round
    // it.
    const Case cases[] = {
        {R"(t="1,2" c="1" v="1,2" e="1,2")", "c of <Row> has 1 items, t has 2"},
        {R"(t="1,2" v="1,2" e="1,2")", "c of <Row> has 0 items"},
        {R"(t="1,2" c="1,2" v="1,2" e="1")", "e of <Row> has 1 items"},
        {R"(t="1,x" c="1,2" v="1,2" e="1,2")", "item 1 of attribute t"},
        {R"(t="1,2" c="1.5,2" v="1,2" e="1,2")", "item 0 of attribute c"},
        {R"(t="1,2" c="1,2" v="1,fast" e="1,2")", "item 1 of attribute v"},
        {R"(t="1,2" c="1,2" v="1,2" e="1,?")", "item 1 of attribute e"},
    };
    for (const Case& c : cases) {
        Row row(c.attrs);
        LogCapture log;
        // One record is there beforehand, so a size still at 1 proves that not even the readable
        // item 0 was added before the error was found.
        std::vector<CharacterFunctionData> list(1);
        EXPECT_FALSE(TableBase::GetSplitList(row.node(), "t", "c", "v", "e", list)) << c.attrs;
        EXPECT_EQ(list.size(), 1u) << c.attrs;
        EXPECT_TRUE(log.Contains(c.logPart)) << c.attrs;
    }
    // Criteria values are integers.
    Row row(R"(t="1" c="2" v="0.5")");
    std::vector<CriteriaData> criteria;
    LogCapture log;
    EXPECT_FALSE(TableBase::GetSplitList(row.node(), "t", "c", "v", criteria));
    EXPECT_TRUE(criteria.empty());
}

TEST(TableReaderTest, ResourceRecords) {
    Row row(R"(f="InGame/Block/" a="Prefab_Battle_Block" i="block_red" p="Prefab_ComboFx" s="0.5")");
    SpriteData sprite;
    TableBase::LoadData(sprite, row.node(), "f", "a", "i");
    EXPECT_EQ(sprite._folder, "InGame/Block/");
    EXPECT_EQ(sprite._atlas, "Prefab_Battle_Block");
    EXPECT_EQ(sprite._image, "block_red");
    EXPECT_TRUE(sprite.IsActive());
    // Reading into the same object again has to overwrite the earlier image; without an image name
    // the sprite is no longer active.
    TableBase::LoadData(sprite, row.node(), "f", "a", "noImage");
    EXPECT_FALSE(sprite.IsActive());

    PrefabData prefab;
    TableBase::LoadData(prefab, row.node(), "f", "p");
    EXPECT_EQ(prefab._prefab, "Prefab_ComboFx");
    EXPECT_TRUE(prefab.IsActive());
    // Same rule as for sprites: the absent name replaces the old one and makes the prefab
    // inactive.
    TableBase::LoadData(prefab, row.node(), "f", "none");
    EXPECT_FALSE(prefab.IsActive());

    TextureData texture;
    TableBase::LoadData(texture, row.node(), "f", "i");
    EXPECT_EQ(texture._texture, "block_red");

    SpineData spine;
    TableBase::LoadData(spine, row.node(), "f", "a", "s");
    EXPECT_FLOAT_EQ(spine._scale, 0.5f);
    TableBase::LoadData(spine, row.node(), "f", "a", "noScale");
    EXPECT_FLOAT_EQ(spine._scale, 1.0f) << "a missing float reads as 1";
}

TEST(TableReaderTest, Colours) {
    struct Case {
        const char* attrs;
        glm::vec4 expected;
        bool logged;
    };
    const glm::vec4 white(1, 1, 1, 1);
    // Channels are divided by 255 after clamping, so 300 gives 1 and -5 gives 0. Empty items are
    // dropped, which leaves 10, 20 and 30 in the third case, and a fourth number does not change
    // alpha. An absent or empty attribute gives white silently; too few numbers, or text that is
    // no whole number, give white with an error.
    const Case cases[] = {
        {R"(c="255,0,128")", {1, 0, 128 / 255.0f, 1}, false},
        {R"(c="0,0,0")", {0, 0, 0, 1}, false},
        {R"(c=",10,,20,30,")", {10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1}, false},
        {R"(c="1,2,3,4")", {1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 1}, false},
        {R"(c="300,-5,255")", {1, 0, 1, 1}, false},
        {R"(other="1")", white, false},
        {R"(c="")", white, false},
        {R"(c="255,0")", white, true},
        {R"(c="red,0,0")", white, true},
        {R"(c="0.5,0,0")", white, true},
    };
    for (const Case& c : cases) {
        Row row(c.attrs);
        LogCapture log;
        const glm::vec4 got = TableBase::GetColor(row.node(), "c");
        for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(got[k], c.expected[k]) << c.attrs << " channel " << k;
        EXPECT_EQ(log.Count(LogLevel::Error) > 0, c.logged) << c.attrs;
    }
    // The temporary Row lives until the end of the full expression, so its node is still valid
    // while GetColor runs.
    EXPECT_EQ(TableBase::GetColor(Row(R"(c="0,0,0")").node(), "c").r, 0.0f) << "0 stays exactly 0";
}

}  // namespace
