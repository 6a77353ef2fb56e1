// The game's decisions around the board value, with no scene, effect or
// interface: how the last play ends (continue offer or gray-out), the high
// score and a clear's grade. What a tap adds and spends is the value's
// (tests/boardcore).
#include <gtest/gtest.h>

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
        factor->_continueCount = 1;
        rules.Bind(data, factor);
        rules.StartGame(500);
    }
    GameRules::PlaysEnd Out(bool rewardedReady) {
        return rules.OutOfPlays([this, rewardedReady] {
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

TEST_F(GameRulesTest, TheLastPlayOffersTheContinueWhileOneIsLeftAndAnAdvertisementIsReady) {
    EXPECT_EQ(Out(true), GameRules::PlaysEnd::OfferContinue);
    EXPECT_EQ(readyAsked, 1);
    EXPECT_EQ(Out(false), GameRules::PlaysEnd::GameOver) << "no advertisement ready";
    data->_accumContinueCount = 1;
    EXPECT_EQ(Out(true), GameRules::PlaysEnd::GameOver) << "no continue left";
}

TEST_F(GameRulesTest, HighScoreAndGrades) {
    EXPECT_EQ(data->_highScore, 500);
    data->_score = 400;
    EXPECT_FALSE(rules.RaiseHighScore());
    data->_score = 600;
    EXPECT_TRUE(rules.RaiseHighScore());
    EXPECT_EQ(data->_highScore, 600);
    EXPECT_EQ(data->_prevHighScore, 500);

    factor->_scoreNormal = 100;
    factor->_scoreGood = 200;
    EXPECT_STREQ(GameRules::Grade(100, *factor), "Normal");
    EXPECT_STREQ(GameRules::Grade(200, *factor), "Good");
    EXPECT_STREQ(GameRules::Grade(201, *factor), "Great");
}

TEST_F(GameRulesTest, UnboundRulesDecideNothing) {
    GameRules unbound;
    EXPECT_FALSE(unbound.RaiseHighScore());
    EXPECT_EQ(unbound.OutOfPlays([] { return true; }), GameRules::PlaysEnd::GameOver);
}

}  // namespace
