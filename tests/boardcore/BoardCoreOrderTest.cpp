// The order of things inside one operation on the board value: which numbers
// the rules draw from their stream and when, and in which order falling
// blocks land and merge. The blocks dealt later and the squares that merge
// depend on that order, so it is the game's as much as the rules themselves.
#include <gtest/gtest.h>

#include "CoreLayout.h"
#include "board/core/BoardCore.h"
#include "board/core/CoreRandom.h"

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

}  // namespace
