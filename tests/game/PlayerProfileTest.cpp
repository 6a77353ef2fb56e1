// The player's stored state: every field goes to its own preference key in
// the kind it always had, comes back after a restart, and a store written
// before the profile existed loads into it as it stands.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/Prefs.h"
#include "game/Global.h"
#include "game/PlayerProfile.h"
#include "game/PopupPause.h"
#include "tests/game/GameDataFixture.h"

namespace {

using eMenu = PlayerProfile::eMenu;
using eItem = PlayerProfile::eItem;

PlayerProfile& Profile() {
    return Global::Instance().profile();
}

class PlayerProfileTest : public GameDataFixture {};

struct Field {
    const char* name;
    const char* key;                            // the preference key, with the option store's prefix
    std::function<void(PlayerProfile&)> write;  // a change away from the fresh value
    PrefValue stored;                           // what the key then holds, kind included
    std::function<std::string(PlayerProfile&)> read;
    std::string expected;  // what the profile answers after a restart
};

std::string OnOff(bool on) {
    return on ? "on" : "off";
}

const std::vector<Field>& Fields() {
    static const std::vector<Field> fields = {
        {"sound", "Option_Option_Sound",
         [](PlayerProfile& p) { p.SetOn(eMenu::sound, false), p.SaveSwitches(); }, PrefValue(int32_t{0}),
         [](PlayerProfile& p) { return OnOff(p.IsOn(eMenu::sound)); }, "off"},
        {"vibration", "Option_Option_Vibrate",
         [](PlayerProfile& p) { p.SetOn(eMenu::wave, false), p.SaveSwitches(); }, PrefValue(int32_t{0}),
         [](PlayerProfile& p) { return OnOff(p.IsOn(eMenu::wave)); }, "off"},
        {"notifications", "Option_Option_Notice",
         [](PlayerProfile& p) { p.Flip(eMenu::noti), p.SaveSwitches(); }, PrefValue(int32_t{0}),
         [](PlayerProfile& p) { return OnOff(p.IsOn(eMenu::noti)); }, "off"},
        {"advertisements", "Option_Option_Ads",
         [](PlayerProfile& p) { p.SetOn(eMenu::ad, false), p.SaveSwitches(); }, PrefValue(int32_t{0}),
         [](PlayerProfile& p) { return OnOff(p.IsOn(eMenu::ad)); }, "off"},
        {"games started", "Option_GameCount", [](PlayerProfile& p) { p.AddGameCount(12); },
         PrefValue(int32_t{12}), [](PlayerProfile& p) { return std::to_string(p.GameCount()); }, "12"},
        {"resumes", "Option_ResumeCount", [](PlayerProfile& p) { p.AddResumeCount(4); },
         PrefValue(int32_t{4}), [](PlayerProfile& p) { return std::to_string(p.ResumeCount()); }, "4"},
        {"Refresh stock", "Option_itemCount_Refresh",
         [](PlayerProfile& p) { p.AddItemCount(eItem::Refresh, 3, -1); }, PrefValue(int32_t{2}),
         [](PlayerProfile& p) { return std::to_string(p.ItemCount(eItem::Refresh, 3)); }, "2"},
        {"MakeBigBlock stock", "Option_itemCount_MakeBigBlock",
         [](PlayerProfile& p) { p.AddItemCount(eItem::MakeBigBlock, 3, -3); }, PrefValue(int32_t{0}),
         [](PlayerProfile& p) { return std::to_string(p.ItemCount(eItem::MakeBigBlock, 3)); }, "0"},
        {"BreakLock stock", "Option_itemCount_BreakLock",
         [](PlayerProfile& p) { p.AddItemCount(eItem::BreakLock, 5, -4); }, PrefValue(int32_t{1}),
         [](PlayerProfile& p) { return std::to_string(p.ItemCount(eItem::BreakLock, 5)); }, "1"},
        {"HeartPlus stock", "Option_itemCount_HeartPlus",
         [](PlayerProfile& p) { p.AddItemCount(eItem::HeartPlus, 2, -1); }, PrefValue(int32_t{1}),
         [](PlayerProfile& p) { return std::to_string(p.ItemCount(eItem::HeartPlus, 2)); }, "1"},
        {"high score", "Option_HighScore", [](PlayerProfile& p) { p.SetHighScoreText("4250"); },
         PrefValue(std::string("4250")), [](PlayerProfile& p) { return std::to_string(p.HighScore()); },
         "4250"},
    };
    return fields;
}

TEST_F(PlayerProfileTest, EachFieldRoundTripsThroughItsOwnKeyAlone) {
    for (const Field& f : Fields()) {
        SCOPED_TRACE(f.name);
        Prefs::DeleteAll();
        Restart();
        f.write(Profile());
        // Written at once, under its key, in its kind, and nothing but the switches beside it.
        EXPECT_EQ(Prefs::Get(f.key), std::optional<PrefValue>(f.stored));
        for (const std::string& key : Prefs::Keys()) {
            const bool aSwitch = key == "Option_Option_Sound" || key == "Option_Option_Vibrate" ||
                                 key == "Option_Option_Notice" || key == "Option_Option_Ads";
            EXPECT_TRUE(key == f.key || aSwitch) << "also wrote " << key;
        }
        Restart();
        EXPECT_EQ(f.read(Profile()), f.expected);
        // The other fields read as on a fresh install.
        for (const Field& other : Fields()) {
            if (&other == &f) continue;
            const std::string fresh = other.read(Profile());
            EXPECT_NE(fresh, other.expected) << other.name << " changed with " << f.name;
        }
    }
}

// A store as the game wrote it before its stored state had a class of its own:
// the SQLite table "prefs" (key, kind 0 int / 2 text, value), written here by
// hand so that the test does not depend on the code it checks.
TEST_F(PlayerProfileTest, AStoreWrittenBeforeLoadsUnchanged) {
    StopEngine();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() + "/prefs.db").c_str(), &db), SQLITE_OK);
    const char* rows =
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
        "INSERT INTO prefs VALUES('Option_Option_Sound', 0, 0), ('Option_Option_Vibrate', 0, 1), "
        "('Option_Option_Notice', 0, 0),"
        " ('Option_Option_Ads', 0, 0), ('Option_GameCount', 0, 41), ('Option_ResumeCount', 0, 9),"
        " ('Option_itemCount_Refresh', 0, 0), ('Option_itemCount_MakeBigBlock', 0, 2),"
        " ('Option_itemCount_HeartPlus', 0, 1), ('Option_HighScore', 2, '98765'),"
        " ('Option_Prefab_Tutorial_Basic', 0, 1);";
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, rows, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_close(db);
    PopupPause::ResetClassData();
    StartEngine();
    const std::vector<std::string> keysBefore = Prefs::Keys();

    PlayerProfile& p = Profile();
    EXPECT_FALSE(p.IsOn(eMenu::sound));
    EXPECT_TRUE(p.IsOn(eMenu::wave));
    EXPECT_FALSE(p.IsOn(eMenu::noti));
    EXPECT_FALSE(p.IsOn(eMenu::ad));
    EXPECT_FALSE(Global::Instance().IsAds());
    EXPECT_EQ(p.GameCount(), 41);
    EXPECT_EQ(p.ResumeCount(), 9);
    EXPECT_EQ(p.ItemCount(eItem::Refresh, 3), 0) << "a stored zero is empty, not full";
    EXPECT_EQ(p.ItemCount(eItem::MakeBigBlock, 3), 2);
    EXPECT_EQ(p.StoredItemCount(eItem::BreakLock), -1);
    EXPECT_EQ(p.ItemCount(eItem::BreakLock, 3), 3) << "never written: full";
    EXPECT_EQ(p.ItemCount(eItem::HeartPlus, 3), 1);
    EXPECT_EQ(p.HighScore(), 98765);
    EXPECT_EQ(Global::Instance().StoredHighScore(), 98765);
    // The class-level front reads the same profile.
    EXPECT_EQ(PopupPause::GameCount(), 41);
    EXPECT_FALSE(PopupPause::IsMenuOn(eMenu::sound));

    // Reading wrote nothing, and saving the switches unchanged writes what was there.
    EXPECT_EQ(Prefs::Keys(), keysBefore);
    p.SaveSwitches();
    EXPECT_EQ(Prefs::Get("Option_Option_Sound"), std::optional<PrefValue>(int32_t{0}));
    EXPECT_EQ(Prefs::Get("Option_Option_Vibrate"), std::optional<PrefValue>(int32_t{1}));
    EXPECT_EQ(Prefs::Keys(), keysBefore);
}

TEST_F(PlayerProfileTest, ReadsOnceUntilMarkedStale) {
    EXPECT_EQ(Profile().GameCount(), 0);
    Prefs::SetInt("Option_GameCount", 7);  // written behind the profile's back
    EXPECT_EQ(Profile().GameCount(), 0) << "kept in memory";
    Profile().MarkStale();
    EXPECT_EQ(Profile().GameCount(), 7);
}

}  // namespace
