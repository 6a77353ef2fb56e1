/*
 * Plays one seeded game by taking the highest TapScore at each turn and records each move as a
 * replay step. It stops at `maxSteps`, when no cell is legal, or when plays and continues are both
 * used up.
 */
#include "board/core/GreedyReplay.h"

#include <utility>
#include <vector>

#include "board/core/BoardCore.h"

Replay GreedyReplay(const CoreTuning& tuning, uint32_t seed, size_t maxSteps, BoardCore* end) {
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
            // A continue counts towards `maxSteps` too.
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
    // Read before the board is moved into `end`.
    replay.score = board.counters().score;
    if (end) *end = std::move(board);
    return replay;
}
