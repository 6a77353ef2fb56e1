// The order of things inside one operation on the board value: which numbers
// the rules draw from their stream and when, and in which order falling
// blocks land and merge. The blocks dealt later and the squares that merge
// depend on that order, so it is the game's as much as the rules themselves.
#include <gtest/gtest.h>

#include "CoreLayout.h"
#include "board/core/BoardCore.h"
#include "board/core/CoreRandom.h"
#include "board/core/Replay.h"

namespace {

std::array<uint32_t, 4> RandomState(const BoardCore& board) {
    const nlohmann::json r = board.ToJson()["random"];
    return {r[0].get<uint32_t>(), r[1].get<uint32_t>(), r[2].get<uint32_t>(), r[3].get<uint32_t>()};
}

const BoardEvent* Find(const BoardResult& r, BoardEvent::Type type) {
    for (const BoardEvent& e : r.events)
        if (e.type == type) return &e;
    return nullptr;
}

TEST(BoardCoreOrder, AGroupClearDrawsItsSoundFromTheRulesStreamAndASmallTapDrawsNothing) {
    // A blue square and small blocks; neither refill here wraps a pool, so
    // the only draw a tap can make is the clear's sound.
    const std::vector<std::string> board = {
        "GRGRGRGR", "RGRGRGRG", "GRGRGRGR", "RGRGRGRG", "GRGRGRGR", "RGRGRGRG", "BBRGRGRG", "BBGRGRGR",
    };
    struct Case {
        const char* what;
        int row, col;
        bool draws;
    } cases[] = {
        {"big block", 0, 0, true},
        {"small block", 7, 7, false},
    };
    for (const Case& c : cases) {
        BoardCore value = CoreBoard(board);
        const std::array<uint32_t, 4> before = RandomState(value);
        const BoardResult r = value.Tap(BoardCore::Index(c.row, c.col));
        ASSERT_TRUE(r.accepted) << c.what;
        CoreRandom expected;
        ASSERT_TRUE(expected.SetState(before));
        if (c.draws) {
            const BoardEvent* clear = Find(r, BoardEvent::Type::GroupCleared);
            ASSERT_NE(clear, nullptr);
            EXPECT_EQ(clear->sound, expected.Range(1, 6)) << "the sound is the stream's next draw";
        }
        EXPECT_EQ(RandomState(value), expected.State()) << c.what;
    }
}

TEST(BoardCoreOrder, TheFirstFillLandsInIndexOrderAndEachLandingMergesTheSquareItCompletes) {
    // The blocks start one after another up each column, a column after the one to
    // its left, and all fall as far: a square merges as its upper right block
    // lands, so an earlier column's square wins over a lower one to its right.
    for (uint32_t seed : {1u, 8u, 17u, 99u}) {
        BoardResult fill;
        const BoardCore board(CoreTuning{}, seed, &fill);
        int previous = -1, merges = 0;
        for (const BoardEvent& e : fill.events) {
            if (e.type != BoardEvent::Type::Merged) continue;
            ++merges;
            EXPECT_EQ(e.to, e.cell + BoardCore::kRows + 1) << "seed " << seed;
            EXPECT_GT(e.to, previous) << "seed " << seed;
            previous = e.to;
        }
        EXPECT_GT(merges, 0) << "level 1 deals two colours: squares are common";
    }
}

TEST(BoardCoreOrder, ASquareMergesWhenTheBlockThatCompletesItLandsOnceAsManyHaveLandedAsCameIn) {
    // The red group (a square and two reds above its right column) clears: the
    // blue column 2 falls two rows, the blue column 3 four. The lower square of
    // blues (anchor row 1, columns 2-3) needs column 3; the one above and to the
    // left (anchor row 2, columns 1-2) only column 2, whose blocks land first.
    // Both share a cell, so the one that merges is the one completed first.
    // With column 4 also red (eight more new blocks, all falling from far), no
    // landing merges until as many blocks have landed as came in: by then both
    // squares are whole and the scan from the bottom takes the lower one.
    struct Case {
        const char* what;
        std::vector<std::string> board;
        int merged, notMerged;
    } cases[] = {
        {"landing order",
         {"RGRGRGRG", "GRGBGRGR", "RGBBRGRG", "GRBGGRGR", "RBBRGGRG", "GBGRGRGR", "RGRRGGRG", "GGRRGRGR"},
         BoardCore::Index(2, 1),
         BoardCore::Index(1, 2)},
        {"no merge before as many landed as came in",
         {"RGRGRGRG", "GRGBRGGR", "RGBBRGRG", "GRBGRGGR", "RBBRRGRG", "GBGRRGGR", "RGRRRGRG", "GGRRRGGR"},
         BoardCore::Index(1, 2),
         BoardCore::Index(2, 1)},
    };
    for (const Case& c : cases) {
        BoardCore board = CoreBoard(c.board);
        ASSERT_TRUE(board.cell(BoardCore::Index(0, 2)).big()) << c.what;
        ASSERT_FALSE(board.cell(c.merged).big()) << c.what;
        ASSERT_FALSE(board.cell(c.notMerged).big()) << c.what;
        const BoardResult r = board.Tap(BoardCore::Index(0, 2));
        ASSERT_TRUE(r.accepted) << c.what;
        EXPECT_TRUE(board.cell(c.merged).big()) << c.what;
        EXPECT_EQ(board.cell(c.merged).color, CoreCell::Blue) << c.what;
        EXPECT_FALSE(board.cell(c.notMerged).big()) << c.what;
        bool named = false;
        for (const BoardEvent& e : r.events)
            if (e.type == BoardEvent::Type::Merged && e.cell == c.merged) named = e.to >= 0;
        EXPECT_TRUE(named) << c.what << ": the merge names the landing that made it";
    }
}

TEST(BoardCoreOrder, BlocksThatFallAsFarLandTogetherTheOneThatCameOntoTheBoardFirstFirst) {
    // The red square clears: columns 4 and 5 fall two rows. Blues in column 3
    // (rows 1-3) and column 4 (rows 1-3 once fallen) could make the square at
    // row 1 or the one at row 2. An arranged board came in as a first fill
    // deals, the top cell of a column first: so column 4's upper blues land
    // first, and the upper square is whole while the lower still waits.
    BoardCore board = CoreBoard({
        "RGRGRGRG",
        "GRGRGRGR",
        "RGRGBGRG",
        "GRGRBRGR",
        "RGRBBGRG",
        "GRGBGGGR",
        "RGRBRRGG",
        "GRGGRRGR",
    });
    ASSERT_TRUE(board.cell(BoardCore::Index(0, 4)).big());
    ASSERT_TRUE(board.Tap(BoardCore::Index(0, 4)).accepted);
    EXPECT_TRUE(board.cell(BoardCore::Index(2, 3)).big());
    EXPECT_FALSE(board.cell(BoardCore::Index(1, 3)).big());
    // A copy through JSON keeps that order, so a resumed game lands its blocks alike.
    BoardCore again = CoreBoard({
        "RGRGRGRG",
        "GRGRGRGR",
        "RGRGBGRG",
        "GRGRBRGR",
        "RGRBBGRG",
        "GRGBGGGR",
        "RGRBRRGG",
        "GRGGRRGR",
    });
    BoardCore read = again;
    std::string error;
    ASSERT_TRUE(BoardCore::FromJson(again.ToJson(), read, error)) << error;
    EXPECT_TRUE(read == again);
    read.Tap(BoardCore::Index(0, 4));
    EXPECT_TRUE(read == board);
}

}  // namespace
