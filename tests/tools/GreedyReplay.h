// Games to submit: a greedy player on a board value records its replay, the
// way the game records one (taps, and a continue when the plays run out).
#pragma once

#include <vector>

#include "board/core/BoardCore.h"
#include "board/core/Replay.h"

namespace server_test {

// The best-scoring tap each time (else the first legal cell), at most `maxSteps` steps.
inline Replay GreedyReplay(const CoreTuning& tuning, uint32_t seed, size_t maxSteps = 5000) {
    Replay replay;
    replay.seed = seed;
    replay.tuning = tuning.Hash();
    BoardCore board(tuning, seed);
    std::vector<int> legal;
    BoardResult r;
    while (replay.steps.size() < maxSteps) {
        if (board.playsOut()) {
            if (!board.ContinueLeft()) break;
            board.Continue(r);
            replay.steps.push_back({Replay::Action::Continue, 0});
            continue;
        }
        board.LegalTaps(legal);
        if (legal.empty()) break;
        int best = legal.front(), bestScore = -1;
        for (int i : legal)
            if (board.TapScore(i) > bestScore) {
                best = i;
                bestScore = board.TapScore(i);
            }
        board.Tap(best, r);
        replay.steps.push_back({Replay::Action::Tap, best});
    }
    replay.score = board.counters().score;
    return replay;
}

// The first seed from `from` on whose greedy game scores and lasts at least
// `minSteps` steps (greedy play on some deals never makes a big block).
// 0 when none of 1000 seeds has one.
inline uint32_t ScoringSeed(uint32_t from, size_t minSteps = 0) {
    for (uint32_t seed = from; seed < from + 1000; ++seed) {
        const Replay r = GreedyReplay(CoreTuning{}, seed);
        if (r.score > 0 && r.steps.size() >= minSteps) return seed;
    }
    return 0;
}

}  // namespace server_test
