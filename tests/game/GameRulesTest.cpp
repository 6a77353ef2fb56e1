// The rules of one game on their own, with no scene, effect or interface: what
// a board tap adds and spends, and how the last play ends (continue offer or
// gray-out), as a headless driver such as a simulator uses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>

#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "engine/GameObject.h"
#include "game/GameRules.h"
#include "tests/support/TestApp.h"

namespace {

class GameRulesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* o = GameObject::Create("Rules");
        factor = o->AddComponent<GameFactor>();
        data = o->AddComponent<InGameData>();
        factor->_playCount = 3;
        factor->_continueCount = 1;
        factor->_continuePlayCount = 10;
        rules.Bind(data, factor);
        rules.StartGame(500);
    }
    GameRules::TapOutcome SmallTap(bool rewardedReady = true) {
        return rules.OnBoardTap(0, 1, false, [this, rewardedReady] {
            ++readyAsked;
            return rewardedReady;
        });
    }

    TestApp app;
    GameFactor* factor = nullptr;
    InGameData* data = nullptr;
    GameRules rules;
    int readyAsked = 0;
};

TEST_F(GameRulesTest, SmallTapsSpendPlaysBigClearsScoreAndTheLastPlayOffersTheContinue) {
    EXPECT_EQ(data->_highScore, 500);
    const GameRules::TapOutcome big = rules.OnBoardTap(120, 0, true, nullptr);
    EXPECT_TRUE(big.counted);
    EXPECT_FALSE(big.spentPlay);
    EXPECT_EQ(data->_score, 120);
    EXPECT_EQ(data->_playCount, 3);

    GameRules::TapOutcome tap = SmallTap();
    EXPECT_TRUE(tap.spentPlay);
    EXPECT_TRUE(tap.shake) << "two plays left";
    EXPECT_EQ(tap.end, GameRules::PlaysEnd::None);
    EXPECT_EQ(data->_accumPlayCount, 1);
    SmallTap();
    EXPECT_EQ(readyAsked, 0) << "the advertisement is asked about only when the last play goes";
    tap = SmallTap();
    EXPECT_EQ(readyAsked, 1);
    EXPECT_EQ(tap.end, GameRules::PlaysEnd::OfferContinue);
    EXPECT_EQ(data->_playCount, 0);

    ASSERT_TRUE(rules.Continue());
    EXPECT_EQ(data->_playCount, 10);
    EXPECT_FALSE(rules.Continue()) << "one continue per game";
    for (int i = 0; i < 9; ++i) SmallTap();
    EXPECT_EQ(SmallTap().end, GameRules::PlaysEnd::GameOver) << "no continue left";
}

TEST_F(GameRulesTest, WithoutARewardedAdvertisementTheLastPlayEndsTheGame) {
    SmallTap(false);
    SmallTap(false);
    EXPECT_EQ(SmallTap(false).end, GameRules::PlaysEnd::GameOver);
    EXPECT_EQ(SmallTap(false).end, GameRules::PlaysEnd::GameOver) << "the count stays at zero";
    EXPECT_EQ(data->_playCount, 0);
}

TEST_F(GameRulesTest, HighScoreHeartsAndTheSpecialChance) {
    rules.OnBoardTap(400, 0, true, nullptr);
    EXPECT_FALSE(rules.RaiseHighScore());
    rules.OnBoardTap(200, 0, true, nullptr);
    EXPECT_TRUE(rules.RaiseHighScore());
    EXPECT_EQ(data->_highScore, 600);
    EXPECT_EQ(data->_prevHighScore, 500);

    rules.OnHeartArrived();
    EXPECT_EQ(data->_playCount, 4);
    rules.GrantSpecialChance();
    EXPECT_EQ(data->_playCount, 4 + factor->_specialChancePlayCount);

    factor->_scoreNormal = 100;
    factor->_scoreGood = 200;
    EXPECT_STREQ(GameRules::Grade(100, *factor), "Normal");
    EXPECT_STREQ(GameRules::Grade(200, *factor), "Good");
    EXPECT_STREQ(GameRules::Grade(201, *factor), "Great");
}

TEST_F(GameRulesTest, CountersAtTheirTopStayThereInsteadOfWrappingRound) {
    // The score goes up to the end of an int; plays and taps counted stop at
    // the tops a save is read back with, so the game's own saves stay readable.
    struct Case {
        const char* name;
        int InGameData::*counter;
        int top;
        std::function<void(GameRules&)> act;
    };
    const Case cases[] = {
        {"score", &InGameData::_score, INT_MAX, [](GameRules& r) { r.OnBoardTap(1000, 1, true, nullptr); }},
        {"taps counted", &InGameData::_accumPlayCount, InGameData::kMaxCountedTaps,
         [](GameRules& r) { r.OnBoardTap(0, 1, true, nullptr); }},
        {"plays by a heart", &InGameData::_playCount, InGameData::kMaxPlays,
         [](GameRules& r) { r.OnHeartArrived(); }},
        {"plays by hearts", &InGameData::_playCount, InGameData::kMaxPlays,
         [](GameRules& r) { r.GrantHearts(5); }},
        {"plays by the special chance", &InGameData::_playCount, InGameData::kMaxPlays,
         [](GameRules& r) { r.GrantSpecialChance(); }},
    };
    for (const Case& c : cases)
        for (const int start : {c.top - 1, INT_MAX}) {  // INT_MAX: no save holds it, no sum wraps it
            SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(start));
            factor->_specialChancePlayCount = 5;
            rules.StartGame(0);
            data->*c.counter = start;
            c.act(rules);
            c.act(rules);
            EXPECT_EQ(data->*c.counter, std::max(start, c.top));
        }
    // Play counts below zero, as a damaged count could leave, do not wrap either.
    rules.StartGame(0);
    data->_playCount = INT_MIN;
    SmallTap();
    EXPECT_EQ(data->_playCount, 0);
}

TEST_F(GameRulesTest, UnboundRulesCountNothing) {
    GameRules unbound;
    EXPECT_FALSE(unbound.OnBoardTap(10, 1, false, nullptr).counted);
    EXPECT_FALSE(unbound.Continue());
    EXPECT_FALSE(unbound.RaiseHighScore());
}

}  // namespace
