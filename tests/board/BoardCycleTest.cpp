/*
 * Drives a board without a game scene through its cycle of fill, tap, fall and settle, and checks
 * the cells after each step. A test sets the board up with InitBoard or StartPlay, in most cases
 * paints a picture with SetLayout, acts on the board and then steps the app until the blocks rest.
 * Several tests take block pointers before the action, so a match afterwards proves that the same
 * object moved and not a lookalike. Cell indices run up the columns as col * 8 + row, so index 1
 * is row 1 of column 0.
 */
#include <gtest/gtest.h>

#include "tests/board/BoardFixture.h"

namespace {

class BoardCycleTest : public BoardFixture {};

TEST_F(BoardCycleTest, FirstFillTakesTheQueueFromTheTopRightAndSettlesAtTheFirstLanding) {
    InitBoard();
    BlockCollector* collector = board->blockCollector();
    ASSERT_NE(collector, nullptr);
    ASSERT_EQ(collector->_spareList.size(), 8u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(collector->_spareList[i]->_spareIndex, i);
    // Copied by value, because the fill moves the queue on and its first entries then point at
    // other records.
    const BlockData first = *collector->_spareList[0];
    const BlockData second = *collector->_spareList[1];

    board->ClearBoard();
    EXPECT_EQ(board->boardState(), BoardManager::BoardState::Clear);
    EXPECT_EQ(board->blockCount(), 64);
    EXPECT_EQ(board->_refillBlockCount, 0);
    // The first queue entry goes to the top-right cell, the second just below it.
    EXPECT_EQ(At(7, 7)->_blockData._type, first._type);
    EXPECT_EQ(At(7, 7)->_blockData._color, first._color);
    EXPECT_EQ(At(6, 7)->_blockData._color, second._color);
    // Staggered start: index * 0.018 s; the top-right block waits 1.134 s.
    EXPECT_NEAR(At(7, 7)->_dropDelayTime, 1.134f, 1e-5f);
    EXPECT_EQ(At(0, 0)->_dropDelayTime, 0.0f);
    EXPECT_FLOAT_EQ(At(0, 0)->gameObject()->transform().localPosition.y, 80.0f * 9);
    // 64 + 8 records: the 50-record level 1 pool wraps once; the queue is positions 14..21.
    EXPECT_EQ(collector->_curIndex, 21);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(collector->_spareList[i]->_spareIndex, 14 + i);

    // One landing is enough to end the Clear state, so the wait stops while most of the staggered
    // blocks are still in the air.
    ASSERT_TRUE(app.StepUntil([this] { return firstSettles > 0; }, 600));
    EXPECT_EQ(board->boardState(), BoardManager::BoardState::None);
    int falling = 0;
    for (const Handle<Block>& h : board->_blockList)
        if (h.Get()->_blockData._isDrop) ++falling;
    EXPECT_GT(falling, 50);

    ASSERT_TRUE(RunUntilSettled());
    // The later landings must not report the first settle again.
    EXPECT_EQ(firstSettles, 1);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            Block* b = At(r, c);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->_initPos, glm::vec3(80.0f * c, 80.0f * r, 0.0f));
            EXPECT_EQ(b->gameObject()->name(), "Block_" + std::to_string(r) + "_" + std::to_string(c));
        }
}

TEST_F(BoardCycleTest, TapsWaitForTheGameSceneToHandleTheFirstSettle) {
    InitBoard();
    SetLayout(Checkerboard());
    // The host reports the first settle as pending while this flag is false, and the board then
    // ignores the tap: no event, and the block stays.
    firstSettleAnswered = false;
    board->OnTouchBlock(0);
    EXPECT_TRUE(events.empty());
    EXPECT_NE(At(0, 0), nullptr);
    firstSettleAnswered = true;
    board->OnTouchBlock(0);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(BoardCycleTest, BottomTapMovesSevenDownAndDropsOneRefillThatCountsOnce) {
    StartPlay();
    SetLayout(Checkerboard());
    std::vector<Block*> column;
    // Rows 1..7 go in as entries 0..6, so after a fall of one row column[r] must stand in row r.
    for (int r = 1; r < 8; ++r) column.push_back(At(r, 3));
    const int playsBefore = data->_playCount;

    board->OnTouchBlock(board->GetBlockIndex(0, 3));

    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].score, 0);
    EXPECT_FALSE(events[0].hasHeartList);
    // Recorded inside the tap callback, which shows that the event goes out before the tapped
    // block is removed.
    EXPECT_TRUE(tappedStillThere);
    ASSERT_EQ(refills.size(), 1u);
    EXPECT_FLOAT_EQ(refills[0], 0.1f);
    EXPECT_EQ(data->_playCount, playsBefore);  // plays are the game scene's business
    EXPECT_EQ(board->boardState(), BoardManager::BoardState::Drop);
    EXPECT_EQ(board->_refillBlockCount, 1);
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(At(r, 3), column[r]) << "row " << r;
        EXPECT_TRUE(column[r]->_blockData._isDrop);
        // The stored index has to follow the move: column[0] goes from 25 to 24.
        EXPECT_EQ(column[r]->_blockData._index, board->GetBlockIndex(r, 3));
    }
    Block* refill = At(7, 3);
    ASSERT_NE(refill, nullptr);
    EXPECT_TRUE(refill->_isRefill);
    EXPECT_FLOAT_EQ(refill->gameObject()->transform().localPosition.y, 80.0f * 9);
    EXPECT_EQ(board->blockCount(), 64);

    // The first landing (a moved block) settles the board while the refill still falls.
    ASSERT_TRUE(app.StepUntil([this] { return board->boardState() == BoardManager::BoardState::None; }, 120));
    // The moved block falls 80 units and the refill 160, from 720 to 560, so the refill is still
    // on its way when the count returns to zero.
    EXPECT_EQ(board->_refillBlockCount, 0);
    EXPECT_TRUE(refill->_blockData._isDrop);
    EXPECT_FALSE(column[0]->_blockData._isDrop);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_TRUE(refill->_isRefill);  // until its landing hop ends
    // The margin of 0.05 s past the hop keeps the check off the exact frame on which the flag is
    // cleared.
    app.RunSeconds(Block::kJumpTime + 0.05f);
    EXPECT_FALSE(refill->_isRefill);
}

TEST_F(BoardCycleTest, BigBlockStaysOverAHalfFreeColumnWhileTheFreeColumnFalls) {
    StartPlay();
    SetLayout(
        {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "RRGBGBGB", "RRBGBGBG", "B..GBGBG"});
    // The big block covers rows 1..2 of columns 0..1. It stands on (0, 0), while (0, 1) below its
    // right half is empty.
    ASSERT_EQ(Anchors(), (std::vector<int>{1}));
    Block* big = At(1, 0);
    Block* above = At(1, 2);
    Block* overBig = At(3, 1);

    board->DropBlock();

    EXPECT_EQ(At(1, 0), big);
    EXPECT_FALSE(big->_blockData._isDrop);
    EXPECT_EQ(At(0, 1), nullptr);  // the hole under the big block stays
    EXPECT_EQ(At(3, 1), overBig);  // and what stands on the big block stays
    EXPECT_EQ(At(0, 2), above);    // the free column falls by one
    EXPECT_TRUE(above->_blockData._isDrop);
    ASSERT_NE(At(7, 2), nullptr);  // and gets one refill at the top
    EXPECT_TRUE(At(7, 2)->_isRefill);
    EXPECT_EQ(board->_refillBlockCount, 1);
    // Settling does not need a full board: the hole stays empty because the big block shuts it off
    // from the refills above.
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(At(0, 1), nullptr);
}

TEST_F(BoardCycleTest, BigBlockFallsWhenBothColumnsAreFreeAndCarriesItsCoveredCells) {
    StartPlay();
    SetLayout(
        {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "RRBGBGBG", "RRGBGBGB", "..BGBGBG", "..GBGBGB"});
    ASSERT_EQ(Anchors(), (std::vector<int>{2}));
    Block* big = At(2, 0);
    Block* covered = At(3, 1);

    board->DropBlock();

    // A fall of two rows takes the anchor from index 2 to 0 and the covered cell from (3, 1) to
    // (1, 1), so the square keeps its shape.
    EXPECT_EQ(At(0, 0), big);
    EXPECT_EQ(At(1, 1), covered);
    EXPECT_TRUE(big->_blockData._isDrop);
    EXPECT_FALSE(covered->_blockData._isDrop);  // covered cells jump with their anchor
    EXPECT_EQ(covered->_blockData._bigLink, BlockData::BigLink::RightTop);
    EXPECT_EQ(board->_refillBlockCount, 4);  // two cells on top of each of the two columns
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(board->blockCount(), 64);
    EXPECT_TRUE(At(0, 0)->_blockData._isBig);
}

TEST_F(BoardCycleTest, DropThatMovesNothingSettlesAtOnce) {
    StartPlay();
    SetLayout(Checkerboard());
    // With nothing falling there is no landing to end the drop, so the board has to return to None
    // within the call itself.
    board->DropBlock();
    EXPECT_EQ(board->boardState(), BoardManager::BoardState::None);
    EXPECT_FALSE(AnyFalling());
    EXPECT_EQ(board->_refillBlockCount, 0);
}

TEST_F(BoardCycleTest, IdleWaveRunsFromTheTopLeftCorner) {
    StartPlay();
    SetLayout(Checkerboard());
    // Stops just short of the wave, so the check below shows that it has not begun early. It must
    // then start within 30 frames.
    app.RunSeconds(4.9f);
    EXPECT_EQ(At(7, 0)->_keepEffectTime, 0.0f);
    app.StepUntil([this] { return At(7, 0)->_keepEffectTime > 0.0f; }, 30);
    // One 0.033 s step per anti-diagonal; counted down by a frame at most since.
    const float frame = TestApp::kFrame * 1.01f;
    EXPECT_NEAR(At(7, 0)->_keepEffectTime, 0.033f, frame);
    EXPECT_NEAR(At(6, 0)->_keepEffectTime, 0.066f, frame);
    // The delay is 0.033 s * (steps from the corner + 1). The opposite corner is 7 rows and 7
    // columns away, which gives 15 * 0.033 = 0.495 s.
    EXPECT_NEAR(At(0, 7)->_keepEffectTime, 0.033f * 15, frame);
    // The idle clock starts over once the wave has begun.
    EXPECT_LT(board->_boardNoInputEffectTime, 0.1f);

    paused = true;
    const float idle = board->_boardNoInputEffectTime;
    app.Step(30);
    // Exact equality is intended: a paused board must not add even one frame to the idle time.
    EXPECT_EQ(board->_boardNoInputEffectTime, idle);
    paused = false;
}

TEST_F(BoardCycleTest, PausedGameIgnoresBlockTapsButTheBoardStillRunsItsTimers) {
    StartPlay();
    SetLayout(Checkerboard());
    paused = true;
    // The tap goes through the block's own OnTouch, where the other tests mostly call OnTouchBlock
    // on the board.
    At(0, 0)->OnTouch();
    EXPECT_TRUE(events.empty());
    // SetLayout left the state at None, so finding Clear after 0.2 s shows that the 0.1 s delay
    // ran out during the pause.
    board->ClearBoard(0.1f);
    app.RunSeconds(0.2f);
    EXPECT_EQ(board->boardState(), BoardManager::BoardState::Clear);
    paused = false;
}

TEST_F(BoardCycleTest, PoolHoldsFourObjectsPerCellAndCyclesItsCursor) {
    InitBoard();
    EXPECT_EQ(board->_blockObjCollector.size(), 256u);
    EXPECT_EQ(board->gameObject()->childCount(), 256u);
    // Neither object is put to use between the calls and both stay spare, so only the moving
    // cursor makes the second call return a different one.
    Block* a = board->NewBlockObj();
    Block* b = board->NewBlockObj();
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->_spare);
    EXPECT_EQ(a->gameObject()->name(), "Spare");
    EXPECT_EQ(a->gameObject()->transform().localPosition, glm::vec3(3000.0f, 3000.0f, 0.0f));
    // Half of the 7 * 80 units between the first and last cell centres, which puts the middle of
    // the grid on the parent's origin.
    EXPECT_EQ(board->gameObject()->transform().localPosition, glm::vec3(-280.0f, -280.0f, 0.0f));
    BoardClipping* clipping = board->gameObject()->GetComponentInParent<BoardClipping>();
    // 680 wide; from half a cell below the bottom row to the top row's upper edge.
    EXPECT_EQ(clipping->_clipRegion, glm::vec4(0.0f, -10.0f, 680.0f, 660.0f));
    EXPECT_EQ(clipping->gameObject()->transform().localPosition, glm::vec3(0.0f, 83.0f, 0.0f));

    // A pool with no spare object left answers none instead of looping.
    for (const Handle<Block>& h : board->_blockObjCollector) h.Get()->_spare = false;
    EXPECT_EQ(board->NewBlockObj(), nullptr);
}

}  // namespace
