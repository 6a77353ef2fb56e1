/*
 * Checks how the player's switches, counters, item stock and high score pass between memory and
 * the stored preferences. The switches live in a loaded copy that reaches the store on an explicit
 * save, while counters, stock and high score are written by the call that changes them. Restart
 * plays the part of a new process, so what holds after it must have come from the store. Several
 * tests also read the raw preference keys, which pins the key names and the stored numbers.
 */
#include <gtest/gtest.h>

#include "engine/Prefs.h"
#include "engine/PrefsStore.h"
#include "engine/Settings.h"
#include "framework/base/Option.h"
#include "game/Global.h"
#include "game/PopupPause.h"
#include "services/AdsIntegration.h"
#include "tests/game/GameDataFixture.h"

namespace {

using eMenu = PopupPause::eMenu;
using eItem = PopupPause::eItem;

class GlobalDataTest : public GameDataFixture {};

TEST_F(GlobalDataTest, FreshInstallHasEverySwitchOnNoCountsAndFullStock) {
    for (eMenu m : {eMenu::sound, eMenu::wave, eMenu::noti, eMenu::ad}) EXPECT_TRUE(PopupPause::IsMenuOn(m));
    EXPECT_TRUE(Global::Instance().IsAds());
    EXPECT_EQ(PopupPause::GameCount(), 0);
    EXPECT_EQ(PopupPause::ResumeCount(), 0);
    for (eItem i : {eItem::Refresh, eItem::MakeBigBlock, eItem::BreakLock, eItem::HeartPlus}) {
        // Asking with two limits shows that the first answer was not stored: a kept 3 would come
        // back for the limit of 7.
        EXPECT_EQ(PopupPause::ItemCount(i, 3), 3);
        EXPECT_EQ(PopupPause::ItemCount(i, 7), 7) << "a never-written stock answers the caller's limit";
    }
    EXPECT_EQ(Global::Instance().GetOption(Global::OPTION::HighScore, "0"), "0");
    // Has to stay last, because it checks that none of the reads above left a key behind.
    EXPECT_TRUE(Prefs::Keys().empty()) << "reading writes nothing";
}

TEST_F(GlobalDataTest, StockRulesClampBetweenZeroAndTheLimitOfEachCall) {
    // The rows share one stored stock, so each starts from the result of the row before and their
    // order matters. The gift row makes 2 + 5 = 7, cut to 3; later 0 + 2 = 2 fits under the limit
    // of 5, and the last row adds nothing yet cuts 2 down to 1.
    const struct {
        int limit, count, expected;
    } steps[] = {
        {3, -1, 2},  // first use on a fresh install: the stock starts full
        {3, +5, 3},  // a gift never passes the limit
        {3, -1, 2}, {3, -1, 1}, {3, -1, 0}, {3, -1, 0},  // never below zero
        {5, +2, 2},                                      // a later, higher limit lets the stock grow further
        {1, 0, 1},  // a lower limit pulls the stock down at the next write
    };
    for (const auto& s : steps) {
        PopupPause::AddItemCount(eItem::Refresh, s.limit, s.count);
        EXPECT_EQ(PopupPause::ItemCount(eItem::Refresh, s.limit), s.expected) << s.limit << " " << s.count;
        // The stored number is already clamped, not only the answer. A clamped stock can't be -99,
        // so a missing key fails here.
        EXPECT_EQ(Prefs::GetInt("Option_itemCount_Refresh", -99), s.expected);
    }
    // Other items are untouched and still answer their limit.
    EXPECT_EQ(PopupPause::ItemCount(eItem::HeartPlus, 4), 4);
    // The answer of 4 above came from the limit alone, without a key being made.
    EXPECT_FALSE(Prefs::HasKey("Option_itemCount_HeartPlus"));
}

// A missing key means a full stock, so a stored 0 must be told apart from it. If 0 were taken for
// missing, the second call would start from 2 and leave 1.
TEST_F(GlobalDataTest, StoredZeroStockIsEmptyNotFull) {
    PopupPause::AddItemCount(eItem::BreakLock, 2, -2);
    Restart();
    EXPECT_EQ(PopupPause::ItemCount(eItem::BreakLock, 2), 0);
    PopupPause::AddItemCount(eItem::BreakLock, 2, -1);
    EXPECT_EQ(PopupPause::ItemCount(eItem::BreakLock, 2), 0);
}

TEST_F(GlobalDataTest, CountersAndStockAreWrittenAtOnceAndSurviveARestart) {
    PopupPause::AddGameCount(1);
    PopupPause::AddGameCount(1);
    PopupPause::AddResumeCount(3);
    // The first use counts down from the full stock, so 3 - 1 = 2 is what gets stored.
    PopupPause::AddItemCount(eItem::MakeBigBlock, 3, -1);
    Global::Instance().SetOption(Global::OPTION::HighScore, "12345");
    {
        // Flushed already: a second process reading the file now sees the values.
        auto disk = PrefsStore::Open(dir.file("prefs.db"));
        EXPECT_EQ(disk->GetInt("Option_GameCount"), 2);
        EXPECT_EQ(disk->GetInt("Option_itemCount_MakeBigBlock"), 2);
        EXPECT_EQ(disk->GetString("Option_HighScore"), "12345");
    }
    Restart();
    EXPECT_EQ(PopupPause::GameCount(), 2);
    EXPECT_EQ(PopupPause::ResumeCount(), 3);
    EXPECT_EQ(PopupPause::ItemCount(eItem::MakeBigBlock, 3), 2);
    // Refresh was never used, so writing one item's stock must not create or change another's.
    EXPECT_EQ(PopupPause::ItemCount(eItem::Refresh, 3), 3);
    EXPECT_EQ(Global::Instance().GetOption(Global::OPTION::HighScore, "0"), "12345");
    EXPECT_EQ(Prefs::GetString("Option_HighScore"), "12345");
    EXPECT_EQ(Prefs::GetInt("Option_GameCount"), 2);
    EXPECT_EQ(Prefs::GetInt("Option_ResumeCount"), 3);
}

// The first half flips without saving and loses both flips at the restart; the second half flips
// again and saves.
TEST_F(GlobalDataTest, FlippedSwitchesStayInMemoryUntilSaved) {
    PopupPause::FlipMenu(eMenu::sound);
    PopupPause::FlipMenu(eMenu::noti);
    EXPECT_FALSE(PopupPause::IsMenuOn(eMenu::sound));
    EXPECT_FALSE(Prefs::HasKey("Option_Option_Sound"));
    Restart();
    EXPECT_TRUE(PopupPause::IsMenuOn(eMenu::sound)) << "an unsaved flip is lost with the process";

    PopupPause::FlipMenu(eMenu::sound);
    PopupPause::FlipMenu(eMenu::wave);
    PopupPause::SaveOption();
    // One save writes all four switches, flipped or not. The default of -1 separates a stored 0
    // from a missing key. The names differ between the two sides: wave is stored under Vibrate and
    // noti under Notice. That noti is 1 also shows its unsaved flip did not survive.
    EXPECT_EQ(Prefs::GetInt("Option_Option_Sound", -1), 0);
    EXPECT_EQ(Prefs::GetInt("Option_Option_Vibrate", -1), 0);
    EXPECT_EQ(Prefs::GetInt("Option_Option_Notice", -1), 1);
    EXPECT_EQ(Prefs::GetInt("Option_Option_Ads", -1), 1);
    Restart();
    EXPECT_FALSE(PopupPause::IsMenuOn(eMenu::sound));
    EXPECT_FALSE(PopupPause::IsMenuOn(eMenu::wave));
    EXPECT_TRUE(PopupPause::IsMenuOn(eMenu::noti));
}

TEST_F(GlobalDataTest, SwitchesAreReadOncePerProcess) {
    // This read makes sure the switches are loaded before the preference changes; without it the
    // first load could pick up the new 0.
    EXPECT_TRUE(PopupPause::IsMenuOn(eMenu::wave));
    // Someone writes the preference behind the loaded copy's back.
    Option::SetOption(Option::OptionType::Option_Vibrate, 0);
    EXPECT_TRUE(PopupPause::IsMenuOn(eMenu::wave));
    Restart();
    EXPECT_FALSE(PopupPause::IsMenuOn(eMenu::wave));
}

TEST_F(GlobalDataTest, OnlyAStoredOneCountsAsOn) {
    // A 2 separates a test for exactly 1 from a test for non-zero: it has to read as off.
    Option::SetOption(Option::OptionType::Option_Sound, 2);
    Option::SetOption(Option::OptionType::Option_Notice, 1);
    Prefs::SetString("Option_Option_Vibrate", "1");  // wrong kind reads as the default
    Prefs::Save();
    Restart();
    EXPECT_FALSE(PopupPause::IsMenuOn(eMenu::sound));
    EXPECT_TRUE(PopupPause::IsMenuOn(eMenu::noti));
    EXPECT_TRUE(PopupPause::IsMenuOn(eMenu::wave));
}

TEST_F(GlobalDataTest, SetNoAdsHidesTheBannerAndSurvivesARestart) {
    Settings::Set("ads.primary.gameId.android", "1234567");
    Settings::Set("ads.primary.bannerId", "bottom");
    // The ready placement has the same name as the banner id set above, so SetAds finds a banner
    // it can show.
    fakes->primaryAds->readyPlacements = {"bottom"};
    AdsIntegration* ads = AdsIntegration::Instance();
    ads->Init();
    Global::Instance().SetAds();
    ASSERT_TRUE(ads->_isBanner) << "SetAds shows a ready banner";
    ASSERT_TRUE(fakes->primaryAds->bannerLoaded);

    // One call has to hide the banner, unload it and store the switch, with no separate save.
    Global::Instance().SetNoAds();
    EXPECT_FALSE(ads->_isBanner);
    EXPECT_FALSE(fakes->primaryAds->bannerLoaded);
    EXPECT_EQ(fakes->primaryAds->shown.back(), "hideBanner");
    EXPECT_FALSE(Global::Instance().IsAds());
    EXPECT_EQ(Prefs::GetInt("Option_Option_Ads", -1), 0) << "written at once";

    Restart();
    EXPECT_FALSE(Global::Instance().IsAds());
    // The stored off is not final: SetAds turns the switch on again.
    Global::Instance().SetAds();
    EXPECT_TRUE(Global::Instance().IsAds());
}

// Setting one switch stores the whole loaded set, so the pending flip of sound goes to the store
// along with ad.
TEST_F(GlobalDataTest, SetMenuOnSavesTheOtherSwitchesFlippedSoFar) {
    PopupPause::FlipMenu(eMenu::sound);
    PopupPause::SetMenuOn(eMenu::ad, false);
    Restart();
    EXPECT_FALSE(PopupPause::IsMenuOn(eMenu::ad));
    EXPECT_FALSE(PopupPause::IsMenuOn(eMenu::sound));
}

TEST_F(GlobalDataTest, InitClearsTheFlagsAndTurnsMultiTouchOff) {
    Global& g = Global::Instance();
    // The flags and the frame rate start at values Init has to change, so finding false and 60
    // afterwards is its doing.
    g._isStartedGame = true;
    g._gamePause = true;
    engine->SetTargetFrameRate(30);
    g.Init();
    EXPECT_FALSE(g._isStartedGame);
    EXPECT_FALSE(g._gamePause);
    EXPECT_FALSE(g._screenSleepAllowed);
    EXPECT_EQ(engine->targetFrameRate(), 60);
    EXPECT_FALSE(engine->input().multiTouchEnabled);
}

TEST_F(GlobalDataTest, ForcedSeedWinsOverTheTickSeed) {
    // The engine was made with a fixed seed: Init must not reseed it.
    Restart();
    // Both draws are the first after a restart, one without Init and one with it. They agree only
    // if Init neither reseeds the generator nor draws from it, and the wide range makes a chance
    // match very unlikely.
    const int first = engine->random().Range(0, 1000000);
    Restart();
    Global::Instance().Init();
    EXPECT_EQ(engine->random().Range(0, 1000000), first);
}

}  // namespace
