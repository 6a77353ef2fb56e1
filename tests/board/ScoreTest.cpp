/*
 * Checks what a tap scores and how it schedules the drop, then the tap multiplier, the combo, the
 * score cap and the range check on tuning fields. With b big and s small blocks in the group, the
 * cases work out as b * (b * 10 + s) * combo * multiplier. Starting counters are written into the
 * layout's JSON, so a test can begin in the middle of a long game. Taps are ignored while blocks
 * fall, so a test that taps again first runs the board until it settles.
 */
#include <gtest/gtest.h>

#include "board/GameFactor.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/assets/TemplateAsset.h"
#include "tests/board/BoardFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestApp.h"

namespace {

// One tap on the big block anchored at `tap`; the layouts differ only in data.
struct ScoreCase {
    const char* name;
    std::vector<std::string> rows;
    int tap;  // anchor index
    // The tap raises the combo before it scores: a combo of 2 here multiplies by 3.
    int comboBefore;
    // Taps counted so far, which pick the multiplier: 12 taps give 1.4.
    int accumBefore;
    int expectedScore;
    // Anchors are left out. Two squares and four small blocks fill 12 cells but count as 3 + 3 + 4
    // = 10.
    int expectedCleared;  // small blocks removed, covered cells included
};

std::vector<ScoreCase> Cases() {
    return {
        // One big block with 6 small blocks, 12 taps: trunc(16 * 1.4 + 0.5) = 22.
        {"OneBigSixSmallTwelveTaps",
         {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "RRGBGBGB", "RRRRRRRR"},
         0,
         0,
         12,
         22,
         9},
        // Two big blocks joined through 4 small ones, combo 3: 2 * (20 + 4) * 3 = 144.
        {"TwoBigFourSmallComboThree",
         {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "RRGBRRGB", "RRRRRRRR"},
         0,
         2,
         0,
         144,
         10},
        // A lone big block still clears its covered cells.
        {"LoneBigBlock",
         {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "RRGBGBGB", "RRBGBGBG"},
         0,
         0,
         0,
         10,
         3},
        // 25 taps: multiplier 1.8 (25 div 10 = 2 steps); 10 * 1.8 = 18.
        {"LoneBigBlockTwentyFiveTaps",
         {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "RRGBGBGB", "RRBGBGBG"},
         0,
         0,
         25,
         18,
         3},
    };
}

class ScoreTest : public BoardFixture, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(ScoreTest, BigTapScoresRaisesComboAndSchedulesTheDrop) {
    const ScoreCase& c = GetParam();
    StartPlay();
    SetLayout(c.rows, [&c](nlohmann::json& j) {
        j["counters"]["combo"] = c.comboBefore;
        j["counters"]["countedTaps"] = c.accumBefore;
    });
    // Guards the layout: without the merge the tap below would be a small one, which scores 0.
    ASSERT_TRUE(At(0, 0)->_blockData._isBig);

    board->OnTouchBlock(c.tap);

    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].score, c.expectedScore);
    EXPECT_EQ(events[0].index, c.tap);
    EXPECT_EQ(events[0].playCount, 1);
    EXPECT_TRUE(events[0].hasHeartList);
    EXPECT_TRUE(tappedStillThere);
    EXPECT_EQ(data->_combo, c.comboBefore + 1);
    ASSERT_EQ(refills.size(), 1u);
    // Ten cleared blocks give 10 * 0.01 + 0.1 = 0.2 seconds. The drop delay below is the same sum
    // without the fixed 0.1.
    EXPECT_FLOAT_EQ(refills[0], c.expectedCleared * 0.01f + 0.1f);
    EXPECT_EQ(board->boardState(), BoardManager::BoardState::Drop);
    EXPECT_FLOAT_EQ(board->_dropBlockDelay, c.expectedCleared * 0.01f);
    EXPECT_EQ(board->FindBlock(c.tap), nullptr);

    // Taps are ignored until the board settles again.
    board->OnTouchBlock(40);
    // The second tap left no event, so the count is still that of the first.
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(RunUntilSettled());
    EXPECT_EQ(board->blockCount(), 64);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

class TouchMultipleTest : public BoardFixture {};

TEST_F(TouchMultipleTest, StepsEveryTenTapsWithoutLimit) {
    StartPlay();
    SetLayout(Checkerboard());
    // The multiplier is 1 + 0.4 * (taps div 10), so 25 taps give 1 + 0.4 * 2 = 1.8. The pairs 9
    // and 10, 19 and 20 sit on either side of a step.
    const std::pair<int, float> table[] = {{0, 1.0f},  {9, 1.0f},  {10, 1.4f},  {19, 1.4f},
                                           {20, 1.8f}, {25, 1.8f}, {100, 5.0f}, {1000, 41.0f}};
    for (auto [taps, multiple] : table) {
        SetCounter("countedTaps", taps);
        EXPECT_NEAR(board->GetTouchMultiple(), multiple, 1e-4f) << taps << " taps";
    }
}

class ComboTest : public BoardFixture {};

TEST_F(ComboTest, BigTapsCountUpSmallTapResetsStarTapLeavesIt) {
    StartPlay();
    // Two big red blocks far apart, a star in the top row.
    SetLayout(
        {"SGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "RRGBGBRR", "RRBGBGRR"});
    // Index 48 is row 0 of column 6. The two squares share no link, so the first tap leaves the
    // second in place.
    ASSERT_EQ(Anchors(), (std::vector<int>{0, 48}));

    board->OnTouchBlock(0);
    EXPECT_EQ(data->_combo, 1);
    EXPECT_EQ(events.back().score, 10);
    ASSERT_TRUE(RunUntilSettled());

    // Clearing columns 0 and 1 does not move column 6, so the second square must still be there to
    // carry the combo on.
    ASSERT_TRUE(At(0, 6) && At(0, 6)->_blockData._isBig);
    board->OnTouchBlock(48);
    EXPECT_EQ(data->_combo, 2);
    ASSERT_TRUE(RunUntilSettled());

    // A small star tap raises no event and keeps the combo.
    Block* star = nullptr;
    // The star has to be searched for, as it fell when the square below it in column 0 was
    // cleared. Handles that no longer lead to a block are skipped.
    for (const Handle<Block>& h : board->_blockList)
        if (Block* b = h.Get(); b && b->_blockData._type == BlockData::Type::Star && !b->_blockData._isBig &&
                                b->_blockData._active)
            star = b;
    // If no small star is found this step is left out, and the combo is still 2 for the next one.
    if (star) {
        const size_t before = events.size();
        board->OnTouchBlock(star->_blockData._index);
        EXPECT_EQ(events.size(), before);
        EXPECT_EQ(data->_combo, 2);
        ASSERT_TRUE(RunUntilSettled());
    }

    // A small normal tap costs a play and resets the combo.
    Block* small = nullptr;
    // Iced blocks are passed over because they take no taps. The test <= 0 accepts both -1 and 0
    // as free of ice.
    for (const Handle<Block>& h : board->_blockList)
        if (Block* b = h.Get(); b && b->_blockData._type == BlockData::Type::Normal &&
                                !b->_blockData._isBig && b->_blockData._active &&
                                b->_blockData._iceBlockCount <= 0)
            small = b;
    ASSERT_NE(small, nullptr);
    board->OnTouchBlock(small->_blockData._index);
    EXPECT_EQ(data->_combo, 0);
    EXPECT_EQ(events.back().score, 0);
    EXPECT_FALSE(events.back().hasHeartList);
    // A small tap adds no time per cleared block, so just the fixed 0.1 remains.
    EXPECT_FLOAT_EQ(refills.back(), 0.1f);
}

}  // namespace

class HugeScoreTest : public BoardFixture {};

// Tuning values far out of range, or a combo and multiplier grown over a very
// long game: the tap's score is capped instead of wrapping round.
TEST_F(HugeScoreTest, TapScoreIsCappedInsteadOfOverflowing) {
    StartPlay();
    // Written straight to the live component, so the range check that template fields go through
    // does not apply.
    factor->_scoreBigBlock = 2000000000;
    factor->_scoreLinkBlock = 2000000000;
    SetLayout(
        {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "RRGBRRGB", "RRRRRRRR"},
        [](nlohmann::json& j) {
            j["counters"]["combo"] = 1000000;
            j["counters"]["countedTaps"] = 100000;
        });
    // Two big and four small blocks give 2 * (2 + 4) * 2000000000 = 2.4e10. Times a combo of
    // 1000001 and a multiplier of 4001 that is about 9.6e19, too large even for a signed 64-bit
    // integer, so the cap has to act before any conversion to one.
    board->OnTouchBlock(0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].score, BoardCore::kMaxTapScore);
}

TEST(GameFactorFieldsTest, ScoresAndPlaysOutOfRangeKeepTheirDefaults) {
    TestApp app;
    const std::string xml =
        "<Object name=\"GameFactor\"><Component type=\"GameFactor\" _scoreBigBlock=\"2000000000\" "
        "_scoreLinkBlock=\"-5\" _playCount=\"77\" _continuePlayCount=\"999999999\"/></Object>";
    // A default-built component supplies the expected values, so the test holds when the defaults
    // are retuned.
    const GameFactor defaults;
    // Capturing starts before the template is parsed and instantiated, so a message from either
    // step is seen.
    LogCapture log;
    auto tmpl = TemplateAsset::Parse(std::vector<uint8_t>(xml.begin(), xml.end()), "Tuning.prefab.xml");
    ASSERT_NE(tmpl, nullptr);
    GameObject* live = Instantiate(tmpl);
    ASSERT_NE(live, nullptr);
    const GameFactor* f = live->GetComponent<GameFactor>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->_scoreBigBlock, defaults._scoreBigBlock);
    EXPECT_EQ(f->_scoreLinkBlock, defaults._scoreLinkBlock);
    // Fields are judged one by one: 77 is in range and is taken although its neighbours are
    // refused.
    EXPECT_EQ(f->_playCount, 77);
    EXPECT_EQ(f->_continuePlayCount, defaults._continuePlayCount);
    EXPECT_TRUE(
        log.Contains("Field _scoreBigBlock of GameFactor in template is 2000000000, outside 0 to 1000000"));
}
