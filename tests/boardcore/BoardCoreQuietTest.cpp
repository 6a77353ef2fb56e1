// A result that records no events plays the same game: over many games of
// mixed play (taps of every kind, items, continues, granted plays) the value
// after each step and the outcome's fields match those of a result that
// records every event; and the games dealt and played stay the ones the
// rules have always dealt (a digest of their final values).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/core/BoardCore.h"
#include "board/core/CoreRandom.h"
#include "board/core/Replay.h"

namespace {

uint64_t Fnv(uint64_t h, const std::string& s) {
    for (unsigned char c : s) h = (h ^ c) * 0x100000001B3ull;
    return h;
}

// Mixed play drawn from its own stream: mostly the best tap, now and then a
// random legal cell, an item, a continue or the special chance's plays.
Replay MixedGame(const CoreTuning& tuning, uint32_t seed, size_t maxSteps) {
    Replay replay;
    replay.seed = seed;
    replay.tuning = tuning.Hash();
    BoardCore board(tuning, seed);
    CoreRandom choice(seed * 7919u + 1u);
    std::vector<int> legal;
    BoardResult r;
    while (replay.steps.size() < maxSteps) {
        Replay::Step step;
        const int roll = choice.Range(0, 100);
        if (board.playsOut()) {
            if (roll < 30)
                step = {Replay::Action::Plays, 3};
            else if (board.ContinueLeft())
                step = {Replay::Action::Continue, 0};
            else
                break;
        } else if (roll < 4) {
            step = {Replay::Action::Item, choice.Range(0, 4)};
        } else {
            board.LegalTaps(legal);
            if (legal.empty()) break;
            int best = legal[static_cast<size_t>(choice.Range(0, static_cast<int>(legal.size())))];
            if (roll >= 25)
                for (int i : legal)
                    if (board.TapScore(i) > board.TapScore(best)) best = i;
            step = {Replay::Action::Tap, best};
        }
        if (Replay::Apply(board, step, r)) replay.steps.push_back(step);
    }
    replay.score = board.counters().score;
    return replay;
}

TEST(BoardCoreQuiet, PlaysTheSameGameAsTheFullRecord) {
    const CoreTuning tuning;
    uint64_t digest = 0xCBF29CE484222325ull;
    int64_t steps = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        const Replay game = MixedGame(tuning, seed, 400);
        BoardCore loud(tuning, seed), quiet(tuning, seed);
        BoardResult full, bare;
        bare.recordEvents = false;
        for (size_t i = 0; i < game.steps.size(); ++i) {
            const bool a = Replay::Apply(loud, game.steps[i], full);
            const bool b = Replay::Apply(quiet, game.steps[i], bare);
            ASSERT_EQ(a, b) << "seed " << seed << " step " << i;
            ASSERT_EQ(full.score, bare.score) << "seed " << seed << " step " << i;
            ASSERT_EQ(full.spentPlay, bare.spentPlay);
            ASSERT_EQ(full.heartsGained, bare.heartsGained);
            ASSERT_EQ(full.playsOut, bare.playsOut);
            ASSERT_TRUE(bare.events.empty());
            ASSERT_TRUE(loud == quiet) << "seed " << seed << " step " << i;
        }
        steps += static_cast<int64_t>(game.steps.size());
        // Replay::Play (which records nothing) reaches the same value and score.
        BoardCore played;
        std::string error;
        ASSERT_TRUE(game.Play(tuning, played, error)) << error;
        ASSERT_TRUE(played == loud);
        ASSERT_EQ(played.counters().score, game.score);
        digest = Fnv(digest, loud.ToJson().dump());
    }
    EXPECT_GT(steps, 20000);
    // The final values of these games as the rules dealt and played them
    // before results could leave their events out.
    EXPECT_EQ(digest, 0x20FE535D3C4483B7ull) << std::hex << digest;
}

}  // namespace
