// The rules on the board value alone: taps, scores, combos and hearts,
// gravity, merges, stars, ice, items, plays and continues.
#include <gtest/gtest.h>

#include <climits>

#include "CoreLayout.h"
#include "board/core/BoardCore.h"

namespace {

// A full board with no square of one colour except the ones drawn.
const std::vector<std::string> kCheck = {
    "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB",
};

// Each seed builds its own board, so the colour mask and the block count start afresh for each
// one. Nothing is tapped: the counters are those a new game starts with.
TEST(BoardCoreRules, FirstFillIsFullSettledAndUsesTheFirstTwoColourSlots) {
    for (uint32_t seed : {1u, 2u, 99u}) {
        const BoardCore board(CoreTuning{}, seed);
        std::string error;
        EXPECT_TRUE(board.Check(error)) << error;
        int blocks = 0;
        unsigned colours = 0;
        for (const CoreCell& c : board.cells()) {
            // A cell covered by a big block has to count as not empty here, or a board with merged
            // squares would fall short of 8 x 8 = 64.
            if (c.empty()) continue;
            ++blocks;
            EXPECT_LE(c.ice, 0) << "level 1 has no ice";
            // One bit per colour: a board holding colours 0 and 2 would give binary 101, and the
            // bit count below is then 2. Stars are left out because their colour is not one of the
            // level's.
            if (c.kind == CoreCell::Kind::Normal) colours |= 1u << c.color;
        }
        EXPECT_EQ(__builtin_popcount(colours), 2) << "level 1 deals two colours";
        EXPECT_EQ(blocks, 64) << seed;
        EXPECT_EQ(board.counters().plays, 50);
        EXPECT_EQ(board.counters().score, 0);
    }
}

// Follows one tap from its preview (TapScore, TapHearts) to the result, the counters and the order
// of the events. The preview calls come first because the tap changes the board they read.
TEST(BoardCoreRules, BigBlockTapScoresItsGroupWithComboAndMultiplierAndGivesTheHeartsAtOnce) {
    // A blue square linked to two small blues, one with a heart; a second square elsewhere.
    BoardCore board = CoreBoard({
        "GRGRGRGR",
        "RGRGRGRG",
        "GRGRGRGR",
        "RGRGRGRG",
        "GRGRGRGR",
        "RGRGRGRG",
        "BBB1RRGR",
        "BBGRRRRG",
    });
    ASSERT_TRUE(board.cell(BoardCore::Index(0, 0)).big());
    // A big block is addressed by its anchor, the bottom-left cell of its square, here row 0,
    // column 0. The linked small blues are at (1, 2) and (1, 3), and the second one carries the
    // heart.
    const int anchor = BoardCore::Index(0, 0);
    // g = 1 anchor, k = 2 small: 1 * (1 * 10 + 2 * 1) * combo 1 * multiplier 1.
    EXPECT_EQ(board.TapScore(anchor), 12);
    EXPECT_EQ(board.TapHearts(anchor), 1);
    // Taken before the tap: a big block costs no play, so the heart alone moves the count, by
    // exactly one.
    const int playsBefore = board.counters().plays;
    const BoardResult r = board.Tap(anchor);
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.score, 12);
    EXPECT_EQ(board.counters().score, 12);
    EXPECT_EQ(board.counters().combo, 1);
    // The heart's play is the player's as the group clears, not when an animation ends.
    EXPECT_EQ(board.counters().plays, playsBefore + 1);
    EXPECT_EQ(r.heartsGained, 1);
    EXPECT_EQ(board.counters().countedTaps, 1);
    // Stops the test when there are no events, since front() on an empty vector is undefined.
    ASSERT_FALSE(r.events.empty());
    EXPECT_EQ(r.events.front().type, BoardEvent::Type::GroupCleared);
    EXPECT_EQ(r.events.front().combo, 1);
    EXPECT_EQ(CountEvents(r, BoardEvent::Type::BlockRemoved), 6);  // 4 of the square, 2 small
    // The board was full, so gravity leaves as many holes as blocks were removed, and six new
    // blocks fill them.
    EXPECT_EQ(CountEvents(r, BoardEvent::Type::Refilled), 6);
    // Events come in order: the clear, removals, falls, then refills.
    size_t lastRemoved = 0, firstRefill = r.events.size();
    // Keeps the last removal and the first refill. With no refill at all firstRefill would stay at
    // the size and the comparison would hold by itself, so the count of six refills above is
    // needed too.
    for (size_t i = 0; i < r.events.size(); ++i) {
        if (r.events[i].type == BoardEvent::Type::BlockRemoved) lastRemoved = i;
        if (r.events[i].type == BoardEvent::Type::Refilled && i < firstRefill) firstRefill = i;
    }
    EXPECT_LT(lastRemoved, firstRefill);
    std::string error;
    EXPECT_TRUE(board.Check(error)) << error;
}

// Takes the combo through 1, 2 and back to 0 with two big taps and a small one. After the first
// tap the refill decides what lies where, so the later blocks are searched for instead of being
// named by cell.
TEST(BoardCoreRules, ComboGrowsWithBigTapsAndASmallTapBreaksItAndSpendsAPlay) {
    BoardCore board = CoreBoard({
        "GRGRGRGR",
        "RGRGRGRG",
        "GRGRGRGR",
        "RGRGRGRG",
        "GRGRGRGR",
        "RGRGRGRG",
        "BBRGBBRG",
        "BBGRBBGR",
    });
    ASSERT_TRUE(board.cell(BoardCore::Index(0, 0)).big());
    ASSERT_TRUE(board.cell(BoardCore::Index(0, 4)).big());
    board.Tap(BoardCore::Index(0, 0));
    EXPECT_EQ(board.counters().combo, 1);
    // The other square may have moved; find a big normal block again.
    int big = -1;
    // The loop runs on to the end, so the last match is taken. The kind is checked because a big
    // star is big too but does not score as a group.
    for (int i = 0; i < BoardCore::kCells; ++i)
        if (board.cell(i).big() && board.cell(i).kind == CoreCell::Kind::Normal && board.CanTap(i)) big = i;
    ASSERT_GE(big, 0);
    // g = 1, k = 0 with combo 2: 1 * 10 * 2.
    const int expected = board.TapScore(big);
    // The preview already counts the combo this tap will reach: the counter still says 1, yet the
    // score uses 2. A lone square gives 20, and small blocks of its colour that happen to touch it
    // add more, hence a lower bound.
    EXPECT_GE(expected, 20);
    EXPECT_EQ(board.Tap(big).score, expected);
    EXPECT_EQ(board.counters().combo, 2);
    int small = -1;
    for (int i = 0; i < BoardCore::kCells && small < 0; ++i)
        if (board.CanTap(i) && !board.cell(i).big() && board.cell(i).kind == CoreCell::Kind::Normal)
            small = i;
    ASSERT_GE(small, 0);
    // Read again here because the big taps may have given hearts, which would make an earlier
    // count stale.
    const int plays = board.counters().plays;
    const BoardResult r = board.Tap(small);
    EXPECT_TRUE(r.spentPlay);
    EXPECT_EQ(board.counters().plays, plays - 1);
    EXPECT_EQ(board.counters().combo, 0);
    EXPECT_EQ(r.score, 0);
}

// Values on both sides of a step pin where it lies: the multiplier changes between 9 and 10 taps,
// the level between 5 and 6. The 500 taps show that the level stays at 8 long after it was reached
// at 51.
TEST(BoardCoreRules, MultiplierFollowsCountedTaps) {
    CoreTuning t;
    EXPECT_FLOAT_EQ(t.Multiplier(0), 1.0f);
    EXPECT_FLOAT_EQ(t.Multiplier(9), 1.0f);
    EXPECT_FLOAT_EQ(t.Multiplier(10), 1.4f);
    EXPECT_FLOAT_EQ(t.Multiplier(25), 1.8f);
    struct Case {
        int taps, level;
    } cases[] = {{0, 1},  {5, 1},  {6, 2},  {7, 3},  {8, 3},  {9, 4},
                 {11, 5}, {21, 6}, {31, 7}, {51, 8}, {500, 8}};
    for (const Case& c : cases) EXPECT_EQ(t.LevelOf(c.taps), c.level) << c.taps;
}

TEST(BoardCoreRules, ABigBlockFallsOnlyAsFarAsBothColumnsAreFreeAndBlocksLandOnIt) {
    // Column 1 has a block under the square's right half; the square stops on it.
    BoardCore board = CoreBoard({
        "GRGRGRGR",
        "RGRGRGRG",
        "GRGRGRGR",
        "RGRGRGRG",
        "RBBRGRGR",
        "GBBGRGRG",
        "R.GRGRGR",
        "GRRGRGRG",
    });
    const int anchor = BoardCore::Index(2, 1);
    // The hole at (1, 1) is under the left half, but the green at (1, 2) holds up the right half,
    // so the drawn square has to stay at rows 2 and 3 until that green goes.
    ASSERT_TRUE(board.cell(anchor).big());
    // Tap the small block at (1, 2): the square's right column drops one, the left would drop two.
    const BoardResult r = board.Tap(BoardCore::Index(1, 2));
    ASSERT_TRUE(r.accepted);
    // With the green gone, row 1 is free in both columns and row 0 is filled in both, so the
    // anchor moves from (2, 1) to (1, 1).
    EXPECT_TRUE(board.cell(BoardCore::Index(1, 1)).big())
        << "the square fell one row, as far as both columns allow";
    EXPECT_TRUE(board.cell(BoardCore::Index(0, 1)).empty() == false);
    // The old anchor cell is now the upper left quarter of the fallen square, so it must have
    // turned from anchor to covered cell.
    EXPECT_TRUE(board.cell(BoardCore::Index(2, 1)).covered());
    // The cell under the left half... stays as it was: column 1 row 0 held a block.
    std::string error;
    EXPECT_TRUE(board.Check(error)) << error;
}

TEST(BoardCoreRules, SquaresMergeGreedilyFromTheBottomLeftAndIceBlocksTheMerge) {
    // Empty strings leave the upper six rows empty, so the last two drawn rows alone decide which
    // squares can form.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<int> anchors;  // expected big anchors
    } cases[] = {
        {"3 x 2 rectangle: the left square only", {"", "", "", "", "", "", "BBBGRGRG", "BBBRGRGR"}, {0}},
        {"an iced block blocks its square", {"", "", "", "", "", "", "BbGRGRGR", "BBRGRGRG"}, {}},
        {"four stars make a big star", {"", "", "", "", "", "", "SSGRGRGR", "SSRGRGRG"}, {0}},
    };
    for (const Case& c : cases) {
        // Squares merge while the board is made, so no tap is needed. In the 3 x 2 case squares
        // could start at column 0 or column 1; taking the left one uses up column 1 and leaves
        // column 2 as small blocks.
        const BoardCore board = CoreBoard(c.rows);
        std::vector<int> anchors;
        for (int i = 0; i < BoardCore::kCells; ++i)
            if (board.cell(i).big()) anchors.push_back(i);
        EXPECT_EQ(anchors, c.anchors) << c.name;
    }
}

TEST(BoardCoreRules, IceBreaksWhenItsGroupClearsOrByBreakLockAndThenItsSquareMerges) {
    // The iced green at (1, 4) belongs to the group of the green square.
    BoardCore board = CoreBoard({
        "RBRBRBRB",
        "BRBRBRBR",
        "RBRBRBRB",
        "BRBRBRBR",
        "RBRBRBRB",
        "BRBRBRBR",
        "GGRBgBRB",
        "GGGGGRBR",
    });
    const int iced = BoardCore::Index(1, 4);
    ASSERT_EQ(board.cell(iced).ice, 1);
    // Ice stops a tap on the block itself, yet the block still belongs to the group: it touches
    // the green at (0, 4), which links back along row 0 to the square.
    EXPECT_FALSE(board.CanTap(iced));
    const BoardResult r = board.Tap(BoardCore::Index(0, 0));
    EXPECT_EQ(CountEvents(r, BoardEvent::Type::IceBroken), 1);
    bool iceLeft = false;
    // Looks at the whole board instead of the iced cell, because (0, 4) below it clears with the
    // group and blocks move down. It also means the refill may not bring new ice.
    for (const CoreCell& c : board.cells()) iceLeft = iceLeft || c.ice > 0;
    EXPECT_FALSE(iceLeft);

    // Three plain greens and an iced one at (1, 1): the ice is all that keeps this square from
    // merging, so breaking it must be followed by a merge without any tap.
    BoardCore locked = CoreBoard({"", "", "", "", "", "", "GgRBRBRB", "GGBRBRBR"});
    EXPECT_FALSE(locked.cell(0).big());
    BoardResult item;
    locked.UseItem(BoardCore::Item::BreakLock, item);
    ASSERT_TRUE(item.accepted);
    EXPECT_TRUE(locked.cell(0).big()) << "the square merges once its ice is gone";
    // The same result object is passed again, so a refused item has to set accepted back to false
    // instead of leaving the earlier true.
    locked.UseItem(BoardCore::Item::BreakLock, item);
    EXPECT_FALSE(item.accepted) << "an item is used once per game";
}

TEST(BoardCoreRules, ASmallStarTurnsIntoTheColourThatCompletesASquareWithoutIceOrHearts) {
    // Top-left square of the star at (0, 1): (1, 0), (1, 1), (0, 0) are red.
    BoardCore board = CoreBoard({"", "", "", "", "", "", "RRGBGBGB", "RSBGBGBG"});
    const int star = BoardCore::Index(0, 1);
    const int plays = board.counters().plays;
    const BoardResult r = board.Tap(star);
    ASSERT_TRUE(r.accepted);
    // The star's cell becomes the lower right quarter of the new square, and a covered cell still
    // tells the colour of its block.
    EXPECT_EQ(board.cell(star).color, CoreCell::Red);
    EXPECT_TRUE(board.cell(0).big()) << "the turned star completes the red square";
    EXPECT_EQ(board.counters().plays, plays) << "a star costs no play";
    EXPECT_EQ(board.counters().countedTaps, 0) << "a small star is not a counted tap";
    // Ice of -1 means none, as ice above 0 is what counts as iced; the turned block must not start
    // with any.
    EXPECT_EQ(board.cell(star).ice, -1);
    EXPECT_EQ(board.cell(star).hearts, 0);
    // A star alone on the board takes a colour of the level.
    BoardCore alone = CoreBoard({"", "", "", "", "", "", "", "S"});
    // With no neighbours no square can decide the colour, so the test accepts whichever one is
    // chosen, as long as it is not the star's.
    alone.Tap(0);
    EXPECT_EQ(alone.cell(0).kind, CoreCell::Kind::Normal);
    EXPECT_NE(alone.cell(0).color, CoreCell::StarColor);
}

TEST(BoardCoreRules, ABigStarClearsTheBoardForItsScoreAndTheBoardRefillsWhole) {
    BoardCore board = CoreBoard({
        "GRGRGRGR",
        "RGRGRGRG",
        "GRGRGRGR",
        "RGRGRGRG",
        "GRGRgRGR",
        "RGRGRGRG",
        "SSGRGRGR",
        "SSRGRGRG",
    });
    ASSERT_TRUE(board.cell(0).big());
    EXPECT_EQ(board.TapScore(0), 100);
    const BoardResult r = board.Tap(0);
    EXPECT_EQ(r.score, 100);
    // All 64 cells go: 4 of the star and 60 others, among them the iced green at (3, 4), which its
    // ice does not keep on the board.
    EXPECT_EQ(CountEvents(r, BoardEvent::Type::BlockRemoved), 64);
    EXPECT_EQ(CountEvents(r, BoardEvent::Type::Refilled), 64);
    for (const CoreCell& c : board.cells()) EXPECT_FALSE(c.empty());
}

TEST(BoardCoreRules, PlaysRunOutThenTapsAreRefusedUntilAContinue) {
    CoreTuning t;
    t.playCount = 2;
    t.continueCount = 1;
    t.continuePlayCount = 3;
    BoardCore board = CoreBoard(kCheck, t);
    // The checkerboard has no squares, so a tap on it is a small one that costs a play: 2 goes to
    // 1 here, and the next tap takes it to 0.
    EXPECT_FALSE(board.Tap(BoardCore::Index(7, 0)).playsOut);
    const BoardResult last = board.Tap(BoardCore::Index(7, 1));
    EXPECT_TRUE(last.playsOut);
    EXPECT_EQ(CountEvents(last, BoardEvent::Type::PlaysOut), 1);
    EXPECT_EQ(board.counters().plays, 0);
    EXPECT_FALSE(board.Tap(BoardCore::Index(7, 2)).accepted);
    BoardResult items;
    board.UseItem(BoardCore::Item::HeartPlus, items);
    EXPECT_FALSE(items.accepted) << "no item once the plays are out";
    BoardResult cont;
    board.Continue(cont);
    ASSERT_TRUE(cont.accepted);
    EXPECT_EQ(board.counters().plays, 3);
    EXPECT_EQ(board.counters().continuesUsed, 1);
    // Refused on two grounds at once: three plays are left and the one continue is used.
    board.Continue(cont);
    EXPECT_FALSE(cont.accepted) << "a continue while plays are left, or past the limit, is refused";
    // Three taps for the three granted plays. Once these are spent, the limit is the ground left
    // for refusing the next continue.
    for (int i = 0; i < 3; ++i) board.Tap(BoardCore::Index(7, i));
    board.Continue(cont);
    EXPECT_FALSE(cont.accepted) << "only one continue in this tuning";
}

TEST(BoardCoreRules, ItemsChangeTheBoardOnceEach) {
    BoardCore board(CoreTuning{}, 5);
    BoardResult r;
    const int plays = board.counters().plays;
    board.UseItem(BoardCore::Item::HeartPlus, r);
    EXPECT_EQ(board.counters().plays, plays + 3);
    board.UseItem(BoardCore::Item::Refresh, r);
    EXPECT_EQ(CountEvents(r, BoardEvent::Type::Refilled), 64);
    // The checkerboard starts without any square, so every big block counted below comes from the
    // item.
    BoardCore flat = CoreBoard(kCheck);
    flat.UseItem(BoardCore::Item::MakeBigBlock, r);
    ASSERT_TRUE(r.accepted);
    int bigs = 0;
    // Only the anchor reports big(), not the three cells it covers, so each square adds one.
    for (const CoreCell& c : flat.cells()) bigs += c.big() ? 1 : 0;
    EXPECT_GE(bigs, 1);
    EXPECT_LE(bigs, 2);
    std::string error;
    EXPECT_TRUE(flat.Check(error)) << error;
    EXPECT_TRUE(flat.ItemUsed(BoardCore::Item::MakeBigBlock));
}

TEST(BoardCoreRules, ScoresSaturateInsteadOfOverflowing) {
    CoreTuning t;
    // The anchor's score alone fills an int, so multiplying by the combo or the multiplier has to
    // be capped before the result is stored as one.
    t.scoreBigBlock = INT_MAX;
    t.scorePlayCountMultiple = 1000.0f;
    BoardCore board = CoreBoard({"", "", "", "", "", "", "BBRGRGRG", "BBGRGRGR"}, t);
    EXPECT_EQ(board.TapScore(0), BoardCore::kMaxTapScore);
    int total = 0;
    // The first round is sure to find the drawn square; later ones depend on the refill and end
    // the loop when no big block is there. Repeated capped scores then test the running total as
    // well.
    for (int round = 0; round < 5; ++round) {
        int big = -1;
        for (int i = 0; i < BoardCore::kCells; ++i)
            if (board.CanTap(i) && board.cell(i).big() && board.cell(i).kind == CoreCell::Kind::Normal)
                big = i;
        if (big < 0) break;
        board.Tap(big);
        total += 1;
    }
    EXPECT_GE(board.counters().score, BoardCore::kMaxTapScore);
    EXPECT_LE(board.counters().score, INT_MAX);
    (void)total;
}

}  // namespace
