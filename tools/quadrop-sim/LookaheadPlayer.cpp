/*
 * Gathers a short list of candidate taps, values each by its own gain plus what the following
 * board offers, and returns the highest. The short list matters because each candidate can cost a
 * whole what-if run.
 */
#include "tools/quadrop-sim/LookaheadPlayer.h"

#include <algorithm>

#include "tools/quadrop-sim/SimBoard.h"

namespace {
// The best score one tap can earn on a settled board.
int BestImmediate(SimBoard& board) {
    // Stays 0 when the resulting board has nothing to tap.
    int best = 0;
    for (int index : board.LegalTaps()) best = std::max(best, board.TapScore(index));
    return best;
}
}  // namespace

int LookaheadPlayer::ChooseTap(SimBoard& board) {
    const std::vector<int>& legal = board.LegalTaps();
    if (legal.empty()) return -1;
    _candidates.clear();
    _small.clear();
    _stars.clear();
    for (int index : legal) {
        switch (board.KindOf(index)) {
            case SimBoard::Kind::Small:
                _small.push_back(index);
                break;
            case SimBoard::Kind::Star:
                _stars.push_back(index);
                break;
            default:
                _candidates.push_back(index);
                break;
        }
    }
    for (auto [list, keep] : {std::pair{&_stars, kStarSamples}, std::pair{&_small, kSmallSamples}}) {
        // Shuffling before the cut makes the kept entries a random sample; the player's seeded
        // generator makes it repeatable.
        std::shuffle(list->begin(), list->end(), _rng);
        if (static_cast<int>(list->size()) > keep) list->resize(keep);
        _candidates.insert(_candidates.end(), list->begin(), list->end());
    }
    // A lone candidate wins whatever its value, so the what-if run is skipped.
    if (_candidates.size() == 1) return _candidates.front();

    int best = -1;
    long bestValue = 0;
    for (int index : _candidates) {
        // A big block scoring 30 with 2 hearts is worth 30 + 10 * 2 = 50 before the next board is
        // added.
        long value = board.TapScore(index) + long(kPlayValue) * board.TapHearts(index);
        if (board.KindOf(index) == SimBoard::Kind::Small) value -= kPlayValue;
        if (board.whatIf) value += board.whatIf(index, BestImmediate, 0);
        // Values can be negative, as for a small block worth nothing that costs a play, so `best`
        // and not the value marks the first candidate.
        if (best < 0 || value > bestValue) {
            best = index;
            bestValue = value;
        }
    }
    return best;
}
