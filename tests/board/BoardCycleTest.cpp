#include <gtest/gtest.h>

#include "engine/Random.h"
#include "tests/board/BoardFixture.h"

namespace {

class BoardCycleTest : public BoardFixture {};

TEST_F(BoardCycleTest, FirstFillShowsTheValuesDealFromTheTopRightAndSettlesAtTheFirstLanding) {
    InitBoard();
    EXPECT_FALSE(board->hasValue());
    // The deal takes the engine's stream as it stands: a seeded run deals what it always dealt.
    const BoardCore expected(factor->CoreTuningOf(), app.engine().random().State());

    board->ClearBoard();
    ASSERT_TRUE(board->hasValue());
    EXPECT_EQ(board->core(), expected);
    EXPECT_EQ(board->boardState(), BoardManager::BoardState::Clear);
    EXPECT_EQ(board->blockCount(), 64);
    EXPECT_EQ(board->_refillBlockCount, 0);
    for (int i = 0; i < 64; ++i) {
        const CoreCell& c = board->core().cell(i);
        Block* b = board->FindBlock(i);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(static_cast<int>(b->_blockData._color), c.color) << i;
        EXPECT_FALSE(b->_blockData._isBig) << "squares merge as their blocks land";
    }
    // Staggered start: index * 0.018 s; the top-right block waits 1.134 s.
    EXPECT_NEAR(At(7, 7)->_dropDelayTime, 1.134f, 1e-5f);
    EXPECT_EQ(At(0, 0)->_dropDelayTime, 0.0f);
    EXPECT_FLOAT_EQ(At(0, 0)->gameObject()->transform().localPosition.y, 80.0f * 9);
    // 64 + 8 records: the 50-record level 1 pool wraps once; the queue is positions 14..21.
    EXPECT_EQ(board->core().ToJson()["generator"]["curIndex"], 21);
    EXPECT_EQ(board->dealtCount(), 64);

    ASSERT_TRUE(app.StepUntil([this] { return firstSettles > 0; }, 600));
    EXPECT_EQ(board->boardState(), BoardManager::BoardState::None);
    int falling = 0;
    for (const Handle<Block>& h : board->_blockList)
        if (h.Get()->_blockData._isDrop) ++falling;
    EXPECT_GT(falling, 50);

    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(firstSettles, 1);
    // Landed, the blocks show the value: its squares merged, its covered cells hidden.
    for (int i = 0; i < 64; ++i) {
        const CoreCell& c = board->core().cell(i);
        EXPECT_EQ(board->FindBlock(i)->_blockData._isBig, c.big()) << i;
        EXPECT_EQ(board->FindBlock(i)->_blockData._active, !c.covered()) << i;
    }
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
    for (int r = 1; r < 8; ++r) column.push_back(At(r, 3));
    const int playsBefore = data->_playCount;

    board->OnTouchBlock(board->GetBlockIndex(0, 3));

    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].score, 0);
    EXPECT_FALSE(events[0].hasHeartList);
    EXPECT_TRUE(tappedStillThere);
    ASSERT_EQ(refills.size(), 1u);
    EXPECT_FLOAT_EQ(refills[0], 0.1f);
    EXPECT_EQ(data->_playCount, playsBefore - 1) << "the value spent the play at the tap";
    EXPECT_EQ(board->boardState(), BoardManager::BoardState::Drop);
    EXPECT_EQ(board->_refillBlockCount, 1);
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(At(r, 3), column[r]) << "row " << r;
        EXPECT_TRUE(column[r]->_blockData._isDrop);
        EXPECT_EQ(column[r]->_blockData._index, board->GetBlockIndex(r, 3));
    }
    Block* refill = At(7, 3);
    ASSERT_NE(refill, nullptr);
    EXPECT_TRUE(refill->_isRefill);
    EXPECT_FLOAT_EQ(refill->gameObject()->transform().localPosition.y, 80.0f * 9);
    EXPECT_EQ(board->blockCount(), 64);

    // The first landing (a moved block) settles the board while the refill still falls.
    ASSERT_TRUE(app.StepUntil([this] { return board->boardState() == BoardManager::BoardState::None; }, 120));
    EXPECT_EQ(board->_refillBlockCount, 0);
    EXPECT_TRUE(refill->_blockData._isDrop);
    EXPECT_FALSE(column[0]->_blockData._isDrop);
    ASSERT_TRUE(app.StepUntil([refill] { return !refill->_blockData._isDrop; }, 600));
    EXPECT_TRUE(refill->_isRefill);  // until its landing hop ends
    EXPECT_FALSE(board->IsSettled()) << "the hop is part of the board's rest";
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_FALSE(refill->_isRefill);
}

// Boards with holes: a tap elsewhere (the top-right block) lets the value settle them.
TEST_F(BoardCycleTest, BigBlockStaysOverAHalfFreeColumnWhileTheFreeColumnFalls) {
    StartPlay();
    SetLayout(
        {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "RRGBGBGB", "RRBGBGBG", "B..GBGBG"});
    ASSERT_EQ(Anchors(), (std::vector<int>{1}));
    Block* big = At(1, 0);
    Block* above = At(1, 2);
    Block* overBig = At(3, 1);

    board->OnTouchBlock(board->GetBlockIndex(7, 7));

    EXPECT_EQ(At(1, 0), big);
    EXPECT_FALSE(big->_blockData._isDrop);
    EXPECT_EQ(At(0, 1), nullptr);  // the hole under the big block stays
    EXPECT_EQ(At(3, 1), overBig);  // and what stands on the big block stays
    EXPECT_EQ(At(0, 2), above);    // the free column falls by one
    EXPECT_TRUE(above->_blockData._isDrop);
    ASSERT_NE(At(7, 2), nullptr);  // and gets one refill at the top
    EXPECT_TRUE(At(7, 2)->_isRefill);
    EXPECT_EQ(board->_refillBlockCount, 2);  // and the tapped column its own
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

    board->OnTouchBlock(board->GetBlockIndex(7, 7));

    EXPECT_EQ(At(0, 0), big);
    EXPECT_EQ(At(1, 1), covered);
    EXPECT_TRUE(big->_blockData._isDrop);
    EXPECT_FALSE(covered->_blockData._isDrop);  // covered cells jump with their anchor
    EXPECT_EQ(covered->_blockData._bigLink, BlockData::BigLink::RightTop);
    EXPECT_EQ(board->_refillBlockCount, 5);  // two cells on top of each of the two columns, one tapped
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(board->blockCount(), 64);
    EXPECT_TRUE(At(0, 0)->_blockData._isBig);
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

TEST_F(BoardCycleTest, PausedGameIgnoresBlockTapsButTheBoardStillPlaysWhatItShows) {
    StartPlay();
    SetLayout(Checkerboard());
    paused = true;
    const BoardCore before = board->core();
    At(0, 0)->OnTouch();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(board->core(), before) << "the value took no tap";
    board->ClearBoard();
    EXPECT_FALSE(board->IsSettled());
    ASSERT_TRUE(RunUntilSettled());
    paused = false;
}

// What the blocks show at rest is the value: cell by cell, through a game of
// taps of every kind and the three board items.
TEST_F(BoardCycleTest, AtRestAfterEveryActionTheBlocksShowTheValue) {
    StartPlay();
    board->ClearBoard();
    ASSERT_TRUE(RunUntilSettled());
    auto expectShown = [this](const std::string& after) {
        for (int i = 0; i < 64; ++i) {
            SCOPED_TRACE(after + ", cell " + std::to_string(i));
            const CoreCell& c = board->core().cell(i);
            const Block* b = board->FindBlock(i);
            ASSERT_EQ(b == nullptr, c.empty());
            if (!b) continue;
            const BlockData& d = b->_blockData;
            EXPECT_EQ(d._type == BlockData::Type::Star, c.kind == CoreCell::Kind::Star);
            EXPECT_EQ(static_cast<int>(d._color), c.color);
            EXPECT_EQ(d._isBig, c.big());
            EXPECT_EQ(d._active, !c.covered());
            EXPECT_EQ(static_cast<int>(d._bigLink), static_cast<int>(c.role));
            EXPECT_EQ(d._iceBlockCount > 0, c.ice > 0);
            EXPECT_EQ(d._heartCount, c.hearts);
            EXPECT_FALSE(d._isDrop);
        }
    };
    expectShown("the first fill");
    std::vector<int> legal;
    int steps = 0;
    for (int step = 0; step < 60 && !board->core().playsOut(); ++step, ++steps) {
        const std::string after = "action " + std::to_string(step);
        if (step == 20 || step == 30 || step == 40) {
            const BoardCore::Item item = step == 20   ? BoardCore::Item::BreakLock
                                         : step == 30 ? BoardCore::Item::MakeBigBlock
                                                      : BoardCore::Item::Refresh;
            ASSERT_TRUE(board->UseItem(item));
        } else {
            board->core().LegalTaps(legal);
            ASSERT_FALSE(legal.empty());
            // Big blocks first, then stars, then small blocks, taking turns through the board.
            int pick = legal[static_cast<size_t>(step * 7) % legal.size()];
            for (int i : legal)
                if (board->core().cell(i).big() && step % 3 != 2) pick = i;
            const BoardCore before = board->core();
            board->OnTouchBlock(pick);
            ASSERT_FALSE(board->core() == before) << after << ": the tap was taken";
        }
        ASSERT_TRUE(RunUntilSettled()) << after;
        expectShown(after);
        if (HasFailure()) return;
    }
    EXPECT_EQ(steps, 60);
    EXPECT_GT(board->core().counters().score, 0);
}

// The rules draw from the value's own stream: neither the frame time nor what
// effects and the engine's generator draw meanwhile changes the game.
TEST_F(BoardCycleTest, TheSameSeedAndTapsGiveTheSameGameAtAnyFrameTimeWhateverElseDraws) {
    StartPlay();
    auto play = [this](float frame, bool othersDraw) {
        app.engine().random().Force(777);
        board->ClearBoard();
        auto settle = [&] {
            for (int i = 0; i < 4000 && !board->IsSettled(); ++i) {
                if (othersDraw) {
                    EffectRandom::Range(0, 10);
                    Random::Range(0, 10);
                }
                app.engine().Step(frame);
            }
        };
        settle();
        std::vector<BoardCore> values{board->core()};
        std::vector<int> legal;
        for (int t = 0; t < 25 && !board->core().playsOut(); ++t) {
            board->core().LegalTaps(legal);
            int pick = legal[static_cast<size_t>(t * 5) % legal.size()];
            for (int i : legal)
                if (board->core().cell(i).big() && t % 2 == 0) pick = i;
            board->OnTouchBlock(pick);
            settle();
            values.push_back(board->core());
        }
        return values;
    };
    const std::vector<BoardCore> smooth = play(1.0f / 60.0f, false);
    const std::vector<BoardCore> rough = play(1.0f / 20.0f, true);
    ASSERT_EQ(smooth.size(), rough.size());
    EXPECT_EQ(smooth.size(), 26u);
    for (size_t i = 0; i < smooth.size(); ++i) EXPECT_TRUE(smooth[i] == rough[i]) << "after tap " << i;
    EXPECT_GT(smooth.back().counters().score, 0);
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
