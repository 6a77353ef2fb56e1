#include <gtest/gtest.h>

#include "game/Tutorial.h"
#include "platform/RemoteSettings.h"
#include "tests/board/BoardFixture.h"

namespace {

class BoardServicesTest : public BoardFixture {};

TEST_F(BoardServicesTest, PlacedStarsHeartsAndIceAskForTheirTutorialUnlessPlaysAreGone) {
    InitBoard();
    SetLayout({"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "SGBGBGBG", "bBGBGBGB"});
    Tutorial* t = Tutorial::Instance();
    EXPECT_EQ(t->requestCount[1], 1);  // balloon for the star
    EXPECT_EQ(t->requestCount[3], 1);  // lock for the ice block
    EXPECT_EQ(t->requestCount[2], 0);

    data->_playCount = 0;
    SetLayout({"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "SGBGBGBG", "bBGBGBGB"});
    EXPECT_EQ(t->requestCount[1], 1);
    EXPECT_EQ(t->requestCount[3], 1);
}

TEST_F(BoardServicesTest, RemoteSettingsOnlyChangeTheAssignmentAndEventSwitch) {
    RemoteSettings& remote = RemoteSettings::Instance();
    EXPECT_GE(remote.fetchCount(), 1);
    EXPECT_FALSE(remote.lastAttributes().expansionFlag);
    EXPECT_EQ(remote.lastAttributes().level, 0);

    RemoteSettings::ConfigResponse cached;
    cached.requestOrigin = RemoteSettings::ConfigOrigin::Cached;
    cached.assignmentId = "cached-id";
    cached.bools["Event1"] = true;
    remote.Deliver(cached);
    EXPECT_TRUE(factor->assignmentId.empty());
    EXPECT_FALSE(factor->_isEvent1);

    RemoteSettings::ConfigResponse fresh;
    fresh.requestOrigin = RemoteSettings::ConfigOrigin::Remote;
    fresh.assignmentId = "a-17";
    fresh.bools["Event1"] = true;
    const int playCount = factor->_playCount;
    remote.Deliver(fresh);
    EXPECT_EQ(factor->assignmentId, "a-17");
    EXPECT_TRUE(factor->_isEvent1);
    EXPECT_EQ(factor->_playCount, playCount);
}

TEST_F(BoardServicesTest, GameCountersStartFromTheTuningValues) {
    factor->_playCount = 30;
    factor->_continueCount = 1;
    data->_combo = 4;
    data->_score = 99;
    data->InitData(factor);
    EXPECT_EQ(data->_playCount, 30);
    EXPECT_EQ(data->_continueCount, 1);
    EXPECT_EQ(data->_combo, 0);
    EXPECT_EQ(data->_score, 0);
    EXPECT_EQ(data->_highScore, 0);
    EXPECT_EQ(data->_prevHighScore, 0);
    EXPECT_EQ(data->gameFactor(), factor);
}

}  // namespace
