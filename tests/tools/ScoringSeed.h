// Games to submit: seeds whose greedy game (board/core/GreedyReplay.h) is
// worth sending, recorded the way the game records one.
#pragma once

#include "board/core/CoreTuning.h"
#include "board/core/GreedyReplay.h"

namespace server_test {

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
