// The daily challenge on the game's side: a local deal fixed by the date,
// the deal taken with the leaderboard off, and the day's best that starts
// again on a new day.
#include <gtest/gtest.h>

#include <optional>

#include "engine/Prefs.h"
#include "engine/Settings.h"
#include "game/DailyGame.h"
#include "tests/framework/PrefsFixture.h"

namespace {

class DailyGameTest : public PrefsFixture {};

TEST_F(DailyGameTest, TheLocalDealIsFixedByTheDateAlone) {
    EXPECT_EQ(DailyGame::LocalSeed("2027-01-02"), DailyGame::LocalSeed("2027-01-02"));
    EXPECT_NE(DailyGame::LocalSeed("2027-01-02"), DailyGame::LocalSeed("2027-01-03"));
    const std::string today = DailyGame::Today();
    ASSERT_EQ(today.size(), 10u);
    EXPECT_EQ(today[4], '-');
    EXPECT_EQ(today[7], '-');
}

TEST_F(DailyGameTest, WithTheLeaderboardOffTheDayHasItsLocalDealAtOnce) {
    ASSERT_TRUE(Settings::Get("server.host").empty());
    std::optional<DailyGame::Deal> deal;
    DailyGame::Fetch([&](const DailyGame::Deal& d) { deal = d; });
    ASSERT_TRUE(deal);
    EXPECT_FALSE(deal->online);
    EXPECT_EQ(deal->date, DailyGame::Today());
    EXPECT_EQ(deal->seed, DailyGame::LocalSeed(deal->date));
}

TEST_F(DailyGameTest, TheDaysBestIsKeptAndANewDayStartsAgain) {
    struct Step {
        const char* date;
        int64_t score;
        bool kept;
        int64_t best;
    };
    const Step steps[] = {
        {"2027-01-02", 300, true, 300}, {"2027-01-02", 200, false, 300}, {"2027-01-02", 0, false, 300},
        {"2027-01-02", 900, true, 900}, {"2027-01-03", 50, true, 50},  // a new day, a new best
        {"2027-01-03", 50, false, 50},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(DailyGame::KeepBest(s.date, s.score), s.kept) << s.date << " " << s.score;
        EXPECT_EQ(DailyGame::Best(s.date), s.best) << s.date << " " << s.score;
    }
    EXPECT_EQ(DailyGame::Best("2027-01-02"), 0) << "only the latest day is kept";
    Prefs::SetString(DailyGame::kBestKey, "lots");
    EXPECT_EQ(DailyGame::Best("2027-01-03"), 0) << "an edited value reads as none";
}

}  // namespace
