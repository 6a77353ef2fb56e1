#include "tools/quadrop-sim/LookaheadPlayer.h"

#include <algorithm>

#include "tools/quadrop-sim/SimBoard.h"

namespace {
// The best score one tap can earn on a settled board.
int BestImmediate(SimBoard& board) {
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
    for (int index : legal) {
        if (board.KindOf(index) == SimBoard::Kind::Small)
            _small.push_back(index);
        else
            _candidates.push_back(index);
    }
    std::shuffle(_small.begin(), _small.end(), _rng);
    if (static_cast<int>(_small.size()) > kSmallSamples) _small.resize(kSmallSamples);
    _candidates.insert(_candidates.end(), _small.begin(), _small.end());
    if (_candidates.size() == 1) return _candidates.front();

    int best = -1;
    long bestValue = 0;
    for (int index : _candidates) {
        long value = board.TapScore(index) + long(kPlayValue) * board.TapHearts(index);
        if (board.KindOf(index) == SimBoard::Kind::Small) value -= kPlayValue;
        if (board.whatIf) value += board.whatIf(index, BestImmediate, 0);
        if (best < 0 || value > bestValue) {
            best = index;
            bestValue = value;
        }
    }
    return best;
}
