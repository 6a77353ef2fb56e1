/*
 * Checks how BlockCollector fills one pool of BlockData records per level and hands them out. The
 * tap count picks the level, the level picks the pool, and records pass through a waiting queue
 * before a caller gets them. The queue and the colour search move one shared cursor, which is not
 * reset when the level changes. InitBoard builds the pools, so settings in factor must be changed
 * before it is called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Debug.h"
#include "tests/board/BoardFixture.h"

namespace {

using Color = BlockData::Color;
using Type = BlockData::Type;

class BlockCollectorTest : public BoardFixture {};

TEST_F(BlockCollectorTest, LevelFollowsTheTapCount) {
    InitBoard();
    BlockCollector* collector = board->blockCollector();
    // The pairs sit on both sides of each step: 5 taps is the last of level 1 and 6 the first of
    // level 2. Level 8 has no upper end.
    const std::pair<int, int> table[] = {{0, 1},  {5, 1},  {6, 2},  {7, 3},  {8, 3},
                                         {9, 4},  {10, 4}, {11, 5}, {20, 5}, {21, 6},
                                         {30, 6}, {31, 7}, {50, 7}, {51, 8}, {5000, 8}};
    for (auto [taps, level] : table)
        EXPECT_EQ(collector->FindLevel_PlayCount(taps), level) << taps << " taps";
}

TEST_F(BlockCollectorTest, PoolsFollowTheirLevelRates) {
    InitBoard();
    BlockCollector* collector = board->blockCollector();
    // The three colours must differ from each other, or the level 1 check on the third colour
    // below would mean nothing.
    EXPECT_NE(collector->_color1, collector->_color2);
    EXPECT_NE(collector->_color3, collector->_color1);
    EXPECT_NE(collector->_color3, collector->_color2);
    for (int level = 1; level <= 8; ++level) {
        const BlockCollector::Pool* pool = collector->FindLevelList(level);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->size(), level == 8 ? 600u : 50u);
        int stars = 0, ice = 0;
        for (const BlockData* d : *pool) {
            if (d->_type == Type::Star) {
                ++stars;
                EXPECT_EQ(d->_color, Color::Star);
                // An ice count of -1 means no ice. Stars carry neither ice nor hearts, and the
                // continue keeps them out of the checks for normal blocks.
                EXPECT_EQ(d->_iceBlockCount, -1);
                EXPECT_EQ(d->_heartCount, 0);
                continue;
            }
            if (level == 1) {
                EXPECT_NE(d->_color, collector->_color3);
            }
            if (d->_iceBlockCount > 0) {
                ++ice;
                EXPECT_EQ(d->_heartCount, 0);  // never both
            }
        }
        if (level <= 3) {
            EXPECT_EQ(ice, 0) << "level " << level;
        }
        if (level == 8) {
            // 600 draws at 0.1 stars and 0.15 ice.
            EXPECT_GT(stars, 30);
            // 600 * 0.1 gives about 60 stars, so 30 and 95 leave wide room for chance. Ice has
            // only a lower bound, well under the 90 that 600 * 0.15 would give.
            EXPECT_LT(stars, 95);
            EXPECT_GT(ice, 40);
        }
    }
    EXPECT_EQ(collector->FindLevelList(9), nullptr);
}

TEST_F(BlockCollectorTest, SmallPoolSizeIsRaisedToTwentyWithAnErrorLine) {
    factor->_level3BlockCollectorCount = 10;
    std::vector<std::string> lines;
    // The sink holds a reference to the local list of lines, so it has to be removed before the
    // test ends, or a later log call would write to a dead vector.
    const int sink = Debug::AddSink([&](LogLevel level, std::string_view m) {
        if (level == LogLevel::Error) lines.emplace_back(m);
    });
    InitBoard();
    Debug::RemoveSink(sink);
    EXPECT_EQ(board->blockCollector()->FindLevelList(3)->size(), 20u);
    int count = 0;
    for (const std::string& l : lines)
        count += l == "collectorCount < 20, 해당 개수가 적으면 예기치 않은 문제들이 발생함";
    // The message must come once, for the one level whose size was lowered. Other error lines are
    // not counted.
    EXPECT_EQ(count, 1);
}

TEST_F(BlockCollectorTest, QueueHandsOutThePoolsOwnRecordsAndLevelChangesShowAfterTheQueue) {
    InitBoard();
    BlockCollector* collector = board->blockCollector();
    const BlockCollector::Pool& level1 = *collector->FindLevelList(1);
    BlockData* first = collector->GetNextBlock_PlayCount(5, 0);
    // This compares pointers: the caller gets the pool's own record, not a copy, and the first
    // argument is written into its _index. The queue then holds records 1 to 8 of the pool, so its
    // last entry is level1[8].
    EXPECT_EQ(first, level1[0]);
    EXPECT_EQ(first->_index, 5);
    EXPECT_EQ(collector->_spareList.size(), 8u);
    EXPECT_EQ(collector->_spareList.back(), level1[8]);

    // Tap count 60 is level 8: the queued level 1 records come first, then level 8 ones
    // from the shared cursor's position.
    const std::vector<BlockData*> queued = collector->_spareList;
    std::vector<BlockData*> out;
    // Each call takes the front of the queue and adds one new record at the back. The first eight
    // results are therefore the old level 1 records, and the ninth is the first one added at level
    // 8. The cursor stood at 8, so that record is number 9 of the new pool.
    for (int i = 0; i < 9; ++i) out.push_back(collector->GetNextBlock_PlayCount(0, 60));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], queued[i]);
    EXPECT_EQ(out[8], (*collector->FindLevelList(8))[9]);
    EXPECT_EQ(collector->_prevLevel, 8);
}

TEST_F(BlockCollectorTest, ColourSearchMovesTheSharedCursorAndRecoloursWhenNothingMatches) {
    InitBoard();
    BlockCollector* collector = board->blockCollector();
    const BlockCollector::Pool& level1 = *collector->FindLevelList(1);
    const int cursor = collector->_curIndex;
    BlockData* found = collector->GetNextNormalBlockFromColor_PlayCount(3, collector->_color1, 0);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->_type, Type::Normal);
    EXPECT_EQ(found->_color, collector->_color1);
    EXPECT_EQ(found->_index, 3);
    // The search leaves the cursor on the record it returns, so later draws go on from there.
    EXPECT_EQ(found, level1[collector->_curIndex]);
    EXPECT_NE(collector->_curIndex, cursor);

    // Level 1 never holds the third colour: the search ends with a recoloured normal record.
    BlockData* third = collector->GetNextNormalBlockFromColor_PlayCount(4, collector->_color3, 0);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->_type, Type::Normal);
    // The recolouring is done in the pool's own record, as the next check shows, so level 1 now
    // does hold the third colour.
    EXPECT_EQ(third->_color, collector->_color3);
    EXPECT_EQ(third, level1[collector->_curIndex]);
}

TEST_F(BlockCollectorTest, ForcedSeedReplaysThePools) {
    InitBoard();
    app.engine().random().Force(777);
    board->blockCollector()->InitCollector(0, board);
    std::vector<int> b;
    for (const BlockData* d : *board->blockCollector()->FindLevelList(5))
        b.push_back(static_cast<int>(d->_color));
    // The seed is forced again because filling the pools uses up random numbers. Without this the
    // second fill would go on from where the first one stopped.
    app.engine().random().Force(777);
    board->blockCollector()->InitCollector(0, board);
    std::vector<int> c;
    for (const BlockData* d : *board->blockCollector()->FindLevelList(5))
        c.push_back(static_cast<int>(d->_color));
    EXPECT_EQ(b, c);
    // Two empty lists would also compare equal, so the size is checked too.
    EXPECT_EQ(b.size(), 50u);
}

}  // namespace
