#include <gtest/gtest.h>

#include <vector>

#include "platform/FakeHaptics.h"
#include "platform/FakePlatform.h"
#include "platform/FakeRemoteSettings.h"
#include "platform/Platform.h"
#include "tests/board/BoardFixture.h"

namespace {

class BoardServicesTest : public BoardFixture {};

TEST_F(BoardServicesTest, PlacedStarsHeartsAndIceAreReportedToTheHostUnlessPlaysAreGone) {
    std::vector<int> placed;  // cell indices of the special blocks reported
    onSpecialBlockPlaced = [&placed](const BlockData& d) { placed.push_back(d._index); };
    InitBoard();
    SetLayout(
        {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "SGBGBGBG", "bBGBGBGB"});
    EXPECT_EQ(placed, (std::vector<int>{board->GetBlockIndex(0, 0), board->GetBlockIndex(1, 0)}))
        << "the ice block and the star, in placing order";

    placed.clear();
    SetLayout(
        {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "SGBGBGBG", "bBGBGBGB"},
        [](nlohmann::json& j) { j["counters"]["plays"] = 0; });
    EXPECT_TRUE(placed.empty());
}

TEST_F(BoardServicesTest, RemoteSettingsOnlyChangeTheAssignmentAndEventSwitch) {
    FakePlatform& fakes = Platform::UseFakes();
    GameFactor* f = GameObject::Create("OtherFactor")->AddComponent<GameFactor>();
    EXPECT_EQ(fakes.remote->fetchCount, 1);
    EXPECT_FALSE(fakes.remote->lastUser.expansionFlag);
    EXPECT_EQ(fakes.remote->lastApp.level, 0);

    fakes.remote->Complete(RemoteSettings::ConfigOrigin::Cached, "cached-id", {{"Event1", true}});
    EXPECT_TRUE(f->assignmentId.empty());
    EXPECT_FALSE(f->_isEvent1);

    const int playCount = f->_playCount;
    fakes.remote->Complete(RemoteSettings::ConfigOrigin::Remote, "a-17", {{"Event1", true}});
    EXPECT_EQ(f->assignmentId, "a-17");
    EXPECT_TRUE(f->_isEvent1);
    EXPECT_EQ(f->_playCount, playCount);

    GameObject::Destroy(f->gameObject());
    app.Step();
    EXPECT_EQ(fakes.remote->handlerCount(), 0u);
    Platform::UseDesktop();
}

TEST_F(BoardServicesTest, TapCancelsRunningHapticFeedback) {
    FakePlatform& fakes = Platform::UseFakes();
    StartPlay();
    SetLayout(Checkerboard());
    board->OnTouchBlock(0);
    EXPECT_EQ(fakes.haptics->cancels, 1);
    Platform::UseDesktop();
}

TEST_F(BoardServicesTest, GameCountersStartFromTheTuningValues) {
    factor->_playCount = 30;
    factor->_continueCount = 1;
    data->_combo = 4;
    data->_score = 99;
    data->InitData(factor, 0);
    EXPECT_EQ(data->_playCount, 30);
    EXPECT_EQ(data->_continueCount, 1);
    EXPECT_EQ(data->_combo, 0);
    EXPECT_EQ(data->_score, 0);
    EXPECT_EQ(data->_highScore, 0);
    EXPECT_EQ(data->_prevHighScore, 0);
    EXPECT_EQ(data->gameFactor(), factor);
}

}  // namespace
