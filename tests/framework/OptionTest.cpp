/*
 * Checks how options are named, stored, converted and cleared in the preference store. The tests
 * write through Option and read through Prefs, or the other way round, so the key text and the
 * stored kind are both pinned, not just the round trip. Where saving matters, they open a second
 * store on the same file and read what is really on disk. The fixture gives each test a fresh
 * store, so an option that was not set reads as absent.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/Prefs.h"
#include "framework/UserData.h"
#include "framework/base/Option.h"
#include "tests/framework/PrefsFixture.h"

using OptionType = Option::OptionType;
using Language = Option::Language;

namespace {
class OptionTest : public PrefsFixture {};
}  // namespace

TEST_F(OptionTest, KeysUseTheDeclaredMemberNames) {
    EXPECT_EQ(Option::Key(OptionType::Original_Screen_Width), "Option_Original_Screen_Width");
    // The prefix "Option_" is added to the member name even when the name already begins with it.
    // Existing saves depend on these exact keys, so renaming a member would lose its stored value.
    EXPECT_EQ(Option::Key(OptionType::Option_Sound), "Option_Option_Sound");
    EXPECT_EQ(Option::Key(OptionType::ResumeCount), "Option_ResumeCount");
    EXPECT_EQ(Option::Key("itemCount_Refresh"), "Option_itemCount_Refresh");
    // A set drops duplicates, so a size equal to the number of options shows that no two share a
    // name and hence a key.
    std::set<std::string_view> names;
    for (int i = 0; i < Option::OptionTypeCount; ++i) names.insert(Option::Name(static_cast<OptionType>(i)));
    EXPECT_EQ(names.size(), static_cast<size_t>(Option::OptionTypeCount));
    EXPECT_FALSE(names.count(""));
    // One past the last member gives an empty name and does not read beyond the table.
    EXPECT_EQ(Option::Name(static_cast<OptionType>(Option::OptionTypeCount)), "");
    EXPECT_EQ(Option::Name(Language::Japanese), "Japanese");
    EXPECT_EQ(Option::Name(Option::TutorialData::ReportCount), "ReportCount");
    EXPECT_EQ(Option::Name(Option::AdsData::zonenumber), "zonenumber");

    // The grade number is appended to the key, so "Option_Boys" with 3 becomes "Option_Boys3".
    // Grade 4 was not stored and gives the default.
    Option::SetOptionAuctionGrade(OptionType::Boys, 3, 9);
    EXPECT_EQ(Prefs::GetInt("Option_Boys3"), 9);
    EXPECT_EQ(Option::GetOptionAuctionGrade(OptionType::Boys, 3, -1), 9);
    EXPECT_EQ(Option::GetOptionAuctionGrade(OptionType::Boys, 4, -1), -1);
}

TEST_F(OptionTest, ShortReadKeepsTheLow16BitsSigned) {
    // Values outside the short range wrap by 65536: 70000 becomes 4464, 32768 becomes -32768 and
    // 65535 becomes -1. They are neither clamped nor replaced by the default.
    const struct {
        int stored;
        short expected;
    } cases[] = {{70000, 4464}, {32767, 32767}, {32768, -32768}, {65535, -1}, {-1, -1}, {-70000, -4464}};
    for (const auto& c : cases) {
        Prefs::SetInt("Option_ServicesPolicy", c.stored);
        EXPECT_EQ(Option::GetOption(OptionType::ServicesPolicy, short{0}), c.expected) << c.stored;
        EXPECT_EQ(Option::GetOption("ServicesPolicy", short{0}), c.expected) << c.stored;
    }
    // A short is stored as a full 32-bit int with its sign kept, so -2 does not turn into 65534.
    Option::SetOption(OptionType::ServicesPolicy, short{-2});
    EXPECT_EQ(Prefs::Get("Option_ServicesPolicy"), PrefValue(int32_t{-2}));
}

TEST_F(OptionTest, EverySetterIsOnDiskAtOnce) {
    Option::SetOption(OptionType::BGMVolume, 0.25f);
    Option::SetOption(OptionType::GameCount, 12);
    Option::SetOption(OptionType::Android_Permission, "TRUE");
    Option::SetOption("Prefab_Tutorial_Basic", 1);
    Option::SetOption("DenyCamera", std::string("FALSE"));
    Option::SetOption("itemCount_Refresh", short{5});
    Option::SetLanguage(Language::Korean);
    Option::SetTutorialData(Option::TutorialData::ReportCount);

    // The test makes no call to Prefs::Save, so what this second store finds was written by the
    // setters themselves.
    auto disk = ReadFromDisk();
    EXPECT_EQ(disk->Get("Option_BGMVolume"), PrefValue(0.25f));
    EXPECT_EQ(disk->Get("Option_GameCount"), PrefValue(int32_t{12}));
    // The literal must be stored as text. A const char pointer also converts to bool, so an
    // overload taking bool could otherwise catch this call.
    EXPECT_EQ(disk->Get("Option_Android_Permission"), PrefValue(std::string("TRUE")));
    EXPECT_EQ(disk->Get("Option_Prefab_Tutorial_Basic"), PrefValue(int32_t{1}));
    EXPECT_EQ(disk->Get("Option_DenyCamera"), PrefValue(std::string("FALSE")));
    EXPECT_EQ(disk->Get("Option_itemCount_Refresh"), PrefValue(int32_t{5}));
    EXPECT_EQ(disk->Get("Option_Language"), PrefValue(std::string("Korean")));
    // Tutorial counters have their own "Tutorial_" prefix and are kept as text, not as ints.
    EXPECT_EQ(disk->Get("Tutorial_ReportCount"), PrefValue(std::string("1")));
}

TEST_F(OptionTest, AnotherKindReadsTheDefault) {
    Option::SetOption(OptionType::BGMVolume, 0.5f);
    EXPECT_EQ(Option::GetOption(OptionType::BGMVolume, 0.9f), 0.5f);
    // The stored kind must match the kind asked for. The float 0.5 read as an int gives the
    // default 3, not a converted 0.
    EXPECT_EQ(Option::GetOption(OptionType::BGMVolume, 3), 3);
    EXPECT_EQ(Option::GetOption(OptionType::BGMVolume, short{4}), 4);
    EXPECT_EQ(Option::GetOption(OptionType::BGMVolume, "text"), "text");
    Option::SetOption(OptionType::Option_Sound, 0);
    EXPECT_EQ(Option::GetOption(OptionType::Option_Sound, 1), 0);
    EXPECT_EQ(Option::GetOption(OptionType::Option_Sound, 1.0f), 1.0f);
    EXPECT_EQ(Option::GetOption(OptionType::Option_Ads, 1), 1);  // absent
}

TEST_F(OptionTest, LanguageIsStoredByNameAndParsedLeniently) {
    EXPECT_EQ(Option::GetLanguage(), Language::Unknown);
    Option::SetLanguage(Language::English);
    EXPECT_EQ(Prefs::GetString("Option_Language"), "English");
    EXPECT_EQ(Option::GetLanguage(), Language::English);

    // Names match in any letter case, and numbers are taken as positions, so "0" is Korean and "2"
    // is Chinese. Numbers outside the known languages, unknown names, empty text and a name with
    // something after it all give Unknown.
    const struct {
        const char* stored;
        Language expected;
    } cases[] = {
        {"english", Language::English}, {"JAPANESE", Language::Japanese}, {"Unknown", Language::Unknown},
        {"2", Language::Chinese},       {"0", Language::Korean},          {"4", Language::Unknown},
        {"5", Language::Unknown},       {"-1", Language::Unknown},        {"Klingon", Language::Unknown},
        {"", Language::Unknown},        {"English2", Language::Unknown},
    };
    for (const auto& c : cases) {
        Prefs::SetString("Option_Language", c.stored);
        EXPECT_EQ(Option::GetLanguage(), c.expected) << '"' << c.stored << '"';
    }
    Prefs::SetInt("Option_Language", 1);  // an int is not the stored text
    EXPECT_EQ(Option::GetLanguage(), Language::Unknown);
}

TEST_F(OptionTest, TutorialCounterIncrementsAsTextAndClears) {
    using Option::TutorialData::ReportCount;
    EXPECT_EQ(Option::GetTutorialData(ReportCount), 0);
    // Each call adds one to the stored count; there is no value to pass.
    for (int i = 0; i < 3; ++i) Option::SetTutorialData(ReportCount);
    EXPECT_EQ(Prefs::Get("Tutorial_ReportCount"), PrefValue(std::string("3")));
    EXPECT_EQ(Option::GetTutorialData(ReportCount), 3);
    // Clearing writes "0" and keeps the key. The count member "Size" is not a counter, so no key
    // may appear for it.
    Option::ClearTutorialData();
    EXPECT_EQ(ReadFromDisk()->Get("Tutorial_ReportCount"), PrefValue(std::string("0")));
    EXPECT_FALSE(Prefs::HasKey("Tutorial_Size"));

    // Text that is not a number counts as 0, so the next increment starts again at "1".
    Prefs::SetString("Tutorial_ReportCount", "not a number");
    EXPECT_EQ(Option::GetTutorialData(ReportCount), 0);
    Option::SetTutorialData(ReportCount);
    EXPECT_EQ(Prefs::GetString("Tutorial_ReportCount"), "1");
    // This is the largest 32-bit int. The counter stays there, as one more would overflow.
    Prefs::SetString("Tutorial_ReportCount", "2147483647");
    Option::SetTutorialData(ReportCount);
    EXPECT_EQ(Prefs::GetString("Tutorial_ReportCount"), "2147483647");
}

TEST_F(OptionTest, DeleteAllRemovesEverythingIncludingProtectedValues) {
    Option::SetOption(OptionType::GameCount, 3);
    UserData::SetInt("Coins", 5);
    // A key outside the "Option_" and "Tutorial_" prefixes, to show that the deletion is not
    // limited to them.
    Prefs::SetString("unrelated", "x");
    Prefs::Save();
    // Makes sure there is something on disk first; otherwise the empty file expected below would
    // prove nothing.
    ASSERT_FALSE(ReadFromDisk()->Keys().empty());
    Option::DeleteAll();
    EXPECT_TRUE(Prefs::Keys().empty());
    EXPECT_TRUE(ReadFromDisk()->Keys().empty());
    EXPECT_EQ(UserData::GetInt("Coins", -1), -1);
}
