/*
 * Checks two things the board offers the rest of the game: the callback that reports special
 * blocks as they are placed, and the counters a new game starts with. A layout with no plays left
 * must stay silent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/board/BoardFixture.h"

namespace {

class BoardServicesTest : public BoardFixture {};

TEST_F(BoardServicesTest, PlacedStarsHeartsAndIceAreReportedToTheHostUnlessPlaysAreGone) {
    std::vector<int> placed;  // cell indices of the special blocks reported
    onSpecialBlockPlaced = [&placed](const BlockData& d) { placed.push_back(d._index); };
    InitBoard();
    SetLayout(
        {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "SGBGBGBG", "bBGBGBGB"});
    // Layout strings run from the top row down, so the lowercase b is row 0 of column 0 and the S
    // is row 1.
    EXPECT_EQ(placed, (std::vector<int>{board->GetBlockIndex(0, 0), board->GetBlockIndex(1, 0)}))
        << "the ice block and the star, in placing order";

    placed.clear();
    SetLayout(
        {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "SGBGBGBG", "bBGBGBGB"},
        [](nlohmann::json& j) { j["counters"]["plays"] = 0; });
    EXPECT_TRUE(placed.empty());
}

TEST_F(BoardServicesTest, GameCountersStartFromTheTuningValues) {
    factor->_playCount = 30;
    factor->_continueCount = 1;
    // Leftovers of an earlier game, so the zeros below can come only from InitData.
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
