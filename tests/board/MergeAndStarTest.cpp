/*
 * Checks how equal blocks merge into 2x2 big blocks and what tapping a star does. A test starts
 * play, arranges the board from eight strings, taps by cell index and compares the blocks shown,
 * and in places the board value behind them. The value changes at the tap, while a merge that
 * needs a fall shows on the blocks after they land, so such tests run until the board settles
 * before reading anchors. A cell index is column * 8 + row, with row 0 at the bottom.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/board/BoardFixture.h"

namespace {

using Color = BlockData::Color;

// The merge pass takes squares greedily from the bottom row up, left to right.
struct MergeCase {
    const char* name;
    // Top row first, so the last string is row 0. Lowercase letters are iced blocks and S is a
    // star.
    std::vector<std::string> rows;
    // Lower-left cells of the expected squares in ascending index order, not in the order they
    // were merged. The 4x4 of reds gives 0, 2, 16 and 18, which are (0,0), (2,0), (0,2) and (2,2)
    // as row and column.
    std::vector<int> anchors;
};

// A cell belongs to one square at most, so the greedy order decides what is left over. With three
// red columns the square at 0 uses columns 0 and 1, and column 2 alone is too narrow for another.
std::vector<MergeCase> MergeCases() {
    return {
        {"RectangleThreeByTwoMergesTheLeftSquare",
         {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "RRRBGBGB", "RRRGBGBG"},
         {0}},
        {"ColumnOfThreeRowsMergesTheBottomSquare",
         {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "RRBGBGBG", "RRGBGBGB", "RRBGBGBG"},
         {0}},
        {"FourByFourMergesFourSquares",
         {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "RRRRBGBG", "RRRRGBGB", "RRRRBGBG", "RRRRGBGB"},
         {0, 2, 16, 18}},
        {"IceBlocksASquare",
         {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "RrBGBGBG", "RRGBGBGB"},
         {}},
        {"IceOnTheLowerLeftBlocksItToo",
         {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "RRBGBGBG", "rRGBGBGB"},
         {}},
        {"FourStarsMergeIntoABigStar",
         {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGSSBGBG", "GBSSGBGB"},
         {16}},
        {"MixedColoursDoNotMerge",
         {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "RBBGBGBG", "RRGBGBGB"},
         {}},
    };
}

class MergeTest : public BoardFixture, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeTest, MergePassTakesTheExpectedSquares) {
    StartPlay();
    SetLayout(GetParam().rows);
    EXPECT_EQ(Anchors(), GetParam().anchors);
    // For the cases that expect no merge this loop does not run, and the comparison above is the
    // whole check.
    for (int anchor : GetParam().anchors) {
        Block* a = board->FindBlock(anchor);
        int row = 0, col = 0;
        // Index 18 gives row 2, column 2.
        board->GetBlockPosFromIndex(anchor, row, col);
        EXPECT_EQ(a->_blockData._bigLink, BlockData::BigLink::LeftBottom);
        EXPECT_EQ(a->_blockData._bigLinkIndex, anchor);
        EXPECT_EQ(At(row, col + 1)->_blockData._bigLink, BlockData::BigLink::RightBottom);
        EXPECT_EQ(At(row + 1, col)->_blockData._bigLink, BlockData::BigLink::LeftTop);
        EXPECT_EQ(At(row + 1, col + 1)->_blockData._bigLink, BlockData::BigLink::RightTop);
        for (Block* c : {At(row, col + 1), At(row + 1, col), At(row + 1, col + 1)}) {
            // The three covered cells keep their block objects but are inactive, and they point
            // back to the anchor that stands for the square.
            EXPECT_FALSE(c->_blockData._active);
            EXPECT_EQ(c->_blockData._bigLinkIndex, anchor);
        }
        // The anchor is drawn at the centre of its square.
        EXPECT_EQ(a->gameObject()->transform().localPosition,
                  glm::vec3(80.0f * col + 40, 80.0f * row + 40, 0));
    }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MergeTest, ::testing::ValuesIn(MergeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class MergeFallTest : public BoardFixture {};

TEST_F(MergeFallTest, ASquareTheValueMergedJoinsWhenItsBlocksHaveLandedWithTheirHeartsOnTheAnchor) {
    StartPlay();
    // Tapping the red block at (1,0) lets the green above it fall into the
    // square (0..1, 0..1) of greens; (0,1) and (1,1) carry hearts.
    SetLayout(
        {"GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "BGBGBGBG", "GBBGBGBG", "RGGBGBGB", "GGBGBGBG"},
        [](nlohmann::json& j) {
            // Indices 8 and 9 are rows 0 and 1 of column 1, and field 3 of a cell is its heart
            // count. The merge adds them up, so the anchor must end with 1 + 2 = 3.
            j["cells"][8][3] = 1;
            j["cells"][9][3] = 2;
        });
    ASSERT_TRUE(Anchors().empty());

    board->OnTouchBlock(1);
    // The value works out the fall and the merge within the tap, so it is ahead of the blocks
    // until they settle.
    EXPECT_TRUE(board->core().cell(0).big()) << "the value merged the square at the tap";
    EXPECT_TRUE(Anchors().empty()) << "the blocks show it when they have landed";
    EXPECT_FALSE(board->IsAtRest());

    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(Anchors(), (std::vector<int>{0}));
    EXPECT_EQ(At(0, 0)->_blockData._heartCount, 3);
    EXPECT_EQ(At(0, 1)->_blockData._heartCount, 0);
    EXPECT_EQ(At(1, 1)->_blockData._heartCount, 0);
    EXPECT_EQ(At(0, 0)->gameObject()->transform().localPosition, glm::vec3(40.0f, 40.0f, 0.0f));
}

class StarTest : public BoardFixture {};

TEST_F(StarTest, SmallStarCompletesTheTopLeftSquareWithoutEventIceOrHearts) {
    StartPlay();
    SetLayout(
        {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "RRGBGBGB", "RSBGBGBG", "GBGBGBGB"});
    ASSERT_TRUE(Anchors().empty());
    // Row 1 of column 1 is index 9. Of the four squares around it, only the one above and to the
    // left already has three blocks of one colour.
    const int star = board->GetBlockIndex(1, 1);

    board->OnTouchBlock(star);

    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(refills.empty());
    Block* made = board->FindBlock(star);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->_blockData._type, BlockData::Type::Normal);
    // A block made from a star has -1 here, not the 0 left on a block whose ice was broken. Code
    // that asks whether a block is free of ice has to accept both.
    EXPECT_EQ(made->_blockData._iceBlockCount, -1);
    EXPECT_EQ(made->_blockData._heartCount, 0);
    // The square (1..2, 0..1) is now red and merged at once.
    EXPECT_EQ(Anchors(), (std::vector<int>{1}));
    EXPECT_EQ(board->FindBlock(1)->_blockData._color, Color::Red);
    // Nothing was removed, so no drop starts and the board can take the next tap.
    EXPECT_EQ(board->boardState(), BoardManager::BoardState::None);
}

TEST_F(StarTest, TwoCompletableSquaresGiveEitherColour) {
    StartPlay();
    int red = 0, blue = 0;
    for (int i = 0; i < 40; ++i) {
        // Top-left square of the star is three reds, bottom-right three blues; the other two are incomplete.
        layoutSeed = 1000u + static_cast<uint32_t>(i);  // each value draws its own coin
        SetLayout(
            {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "RRGBGBGB", "RSBGBGBG", "GBBGBGBG"});
        board->OnTouchBlock(board->GetBlockIndex(1, 1));
        const Color c = At(1, 1)->_blockData._color;
        ASSERT_TRUE(c == Color::Red || c == Color::Blue);
        (c == Color::Red ? red : blue) += 1;
        app.Step();  // let shrunk blocks return to the pool
        app.RunSeconds(0.2f);
    }
    // An even coin would give about 20 of each in 40 rounds. The bound asks only that both colours
    // turn up regularly, not for an exact split.
    EXPECT_GT(red, 5);
    EXPECT_GT(blue, 5);
}

TEST_F(StarTest, StarWithNoNeighboursTakesAColourOfTheLevel) {
    StartPlay();
    SetLayout(
        {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBG...GB", "BGB.S.BG", "GBG...GB"});
    // The colour slots differ between boards, so the expected colours are read from this board and
    // not written here as constants.
    const nlohmann::json colors = board->core().ToJson()["generator"]["colors"];
    board->OnTouchBlock(board->GetBlockIndex(1, 4));
    Block* made = At(1, 4);
    ASSERT_NE(made, nullptr);
    // Level 1 only yields the first two colour slots.
    const int color = static_cast<int>(made->_blockData._color);
    EXPECT_TRUE(color == colors[0].get<int>() || color == colors[1].get<int>());
}

TEST_F(StarTest, BigStarClearsTheWholeBoardWithoutRefillEventAndRefillsLater) {
    StartPlay();
    SetLayout(
        {"bGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGb", "BGSSBGBG", "GBSSGBGB"});
    ASSERT_EQ(Anchors(), (std::vector<int>{16}));

    board->OnTouchBlock(16);

    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].score, 100);
    EXPECT_FALSE(events[0].hasHeartList);
    EXPECT_TRUE(refills.empty());
    EXPECT_EQ(board->blockCount(), 0);  // iced blocks too: everything went
    EXPECT_EQ(board->boardState(), BoardManager::BoardState::None);
    // An empty board is not a resting one: code that waits for rest must also wait out the delay
    // before the new blocks appear.
    EXPECT_FALSE(board->IsAtRest()) << "the value's refill is still to show";
    EXPECT_FLOAT_EQ(board->_boardClearBoardTime, 0.7f);

    // The two runs straddle the 0.7 second delay: at 0.6 the board is still empty, at 0.75 the 64
    // new blocks are there.
    app.RunSeconds(0.6f);
    EXPECT_EQ(board->blockCount(), 0);
    app.RunSeconds(0.15f);
    EXPECT_EQ(board->blockCount(), 64);
    // The count stands at 64 while the new blocks fall and is back to 0 once they have settled.
    EXPECT_EQ(board->_refillBlockCount, 64);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(board->_refillBlockCount, 0);
}

}  // namespace
