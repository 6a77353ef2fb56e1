#include <gtest/gtest.h>

#include "tests/board/BoardFixture.h"

namespace {

class IceHeartTest : public BoardFixture {};

TEST_F(IceHeartTest, GroupClearBreaksIceAndReportsTheHeartBlocks) {
    StartPlay();
    // Big red at (0..1, 0..1); (0,2) red with ice; (0,3) red with two hearts.
    SetLayout(
        {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "RRGBGBGB", "RRrRGBGB"},
        [](nlohmann::json& j) { j["cells"][3 * 8][3] = 2; });
    Block* ice = At(0, 2);
    Block* heart = At(0, 3);
    // The ice block is in the group, the heart block behind it too: links pass through ice.
    ASSERT_EQ(At(0, 0)->_blockData._linkBlockList.size(), 6u);

    // An ice block does not take taps.
    ice->OnTouch();
    EXPECT_TRUE(events.empty());

    board->OnTouchBlock(0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].hasHeartList);
    EXPECT_EQ(events[0].hearts, 2);
    EXPECT_EQ(events[0].heartBlocks, 3);  // the active blocks of the group: anchor, ice, heart
    // Cleared: three covered cells and the heart block; the ice block stays without its ice.
    EXPECT_FLOAT_EQ(refills[0], 4 * 0.01f + 0.1f);
    EXPECT_EQ(board->FindBlock(2 * 8), ice);
    EXPECT_EQ(ice->_blockData._iceBlockCount, 0);
    EXPECT_FALSE(ice->_iceShown);
    EXPECT_EQ(board->FindBlock(3 * 8), nullptr);
    (void)heart;
    ASSERT_TRUE(RunUntilSettled());
    // Once its ice is gone the block takes taps again.
    const size_t before = events.size();
    ice->OnTouch();
    EXPECT_EQ(events.size(), before + 1);
}

TEST_F(IceHeartTest, SmallTapOnAHeartBlockGivesNoHeartList) {
    StartPlay();
    SetLayout(Checkerboard(), [](nlohmann::json& j) { j["cells"][0][3] = 1; });
    board->OnTouchBlock(0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].hasHeartList);
}

TEST_F(IceHeartTest, SmallHeartBlockLightsItsHeartsOnlyWhenLinked) {
    StartPlay();
    SetLayout(
        {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "RRBBGBGB", "RRBRBGBG"},
        [](nlohmann::json& j) { j["cells"][3 * 8][3] = 1; });
    EXPECT_EQ(At(0, 3)->_shownHearts, 1);
    EXPECT_FALSE(At(0, 3)->_heartsLit);
    // Shown red, (0,2) links the heart block to the big block's group and its hearts light up. the big
    // block's group and its hearts light up.
    At(0, 2)->_blockData._color = BlockData::Color::Red;
    board->CheckLinkBlock();
    EXPECT_TRUE(At(0, 3)->_heartsLit);
    EXPECT_TRUE(At(0, 2)->_blockData._isLinked);
    // One link per pair of neighbours, none inside the big block.
    EXPECT_TRUE(At(0, 1)->_blockData._linkType[static_cast<int>(BlockData::LinkType::Right)]);
    EXPECT_FALSE(At(0, 2)->_blockData._linkType[static_cast<int>(BlockData::LinkType::Left)]);
    EXPECT_FALSE(At(0, 0)->_blockData._linkType[static_cast<int>(BlockData::LinkType::Right)]);
}

class ItemTest : public BoardFixture {};

TEST_F(ItemTest, RefreshClearsIceBlocksTooAndRefillsFromTheQueueLater) {
    StartPlay();
    SetLayout(
        {"bGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGrGBG", "GBGBGBGB", "RRGBGBGB", "RRBGBGBG"});
    const int cursorBefore = board->core().ToJson()["generator"]["curIndex"];
    ASSERT_TRUE(board->UseItem(BoardCore::Item::Refresh));
    EXPECT_EQ(board->blockCount(), 0);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(refills.empty());
    app.RunSeconds(0.75f);
    EXPECT_EQ(board->blockCount(), 64);
    // 64 new blocks from the queue: the cursor moved by 64 (mod the 50-record pool).
    EXPECT_EQ(board->core().ToJson()["generator"]["curIndex"], (cursorBefore + 64) % 50);
    ASSERT_TRUE(RunUntilSettled());
}

TEST_F(ItemTest, BreakLockTakesTheIceOffAndMergesTheSquaresItBlocked) {
    StartPlay();
    SetLayout(
        {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "RrBGBGBG", "RRGBGBGB"});
    ASSERT_TRUE(Anchors().empty());
    ASSERT_TRUE(board->UseItem(BoardCore::Item::BreakLock));
    EXPECT_EQ(At(1, 1)->_blockData._iceBlockCount, 0);
    EXPECT_FALSE(At(1, 1)->_iceShown);
    EXPECT_EQ(board->blockCount(), 64);
    EXPECT_EQ(Anchors(), (std::vector<int>{0}));
    EXPECT_TRUE(board->IsAtRest()) << "nothing falls: the board rests with the square merged";
}

TEST_F(ItemTest, MakeBigBlockMakesTwoOnACheckerboardAndNothingOnAFullBoardOfBigBlocks) {
    StartPlay();
    std::vector<std::string> rows = Checkerboard();
    rows[7 - 3][3] = 'S';
    SetLayout(rows);
    ASSERT_TRUE(board->UseItem(BoardCore::Item::MakeBigBlock));
    EXPECT_EQ(Anchors().size(), 2u);
    for (int anchor : Anchors()) {
        EXPECT_EQ(board->FindBlock(anchor)->_blockData._type, BlockData::Type::Normal);
        EXPECT_NE(board->FindBlock(anchor)->_blockData._color, BlockData::Color::Star);
    }

    SetLayout(
        {"RRGGBBRR", "RRGGBBRR", "BBRRGGBB", "BBRRGGBB", "GGBBRRGG", "GGBBRRGG", "RRGGBBRR", "RRGGBBRR"});
    ASSERT_EQ(Anchors().size(), 16u);
    const std::vector<int> before = Anchors();
    ASSERT_TRUE(board->UseItem(BoardCore::Item::MakeBigBlock));
    EXPECT_EQ(Anchors(), before);
}

}  // namespace
