/*
 * Scans the legal taps once, keeping the best big block or star so far, and falls back to a random
 * legal tap.
 */
#include "tools/quadrop-sim/GreedyPlayer.h"

#include "tools/quadrop-sim/SimBoard.h"

int GreedyPlayer::ChooseTap(SimBoard& board) {
    const std::vector<int>& legal = board.LegalTaps();
    // Starting at -1 lets a block worth 0 still be chosen.
    int best = -1, bestScore = -1, bestHearts = -1;
    for (int index : legal) {
        const SimBoard::Kind kind = board.KindOf(index);
        if (kind != SimBoard::Kind::Big && kind != SimBoard::Kind::BigStar) continue;
        const int score = board.TapScore(index);
        const int hearts = board.TapHearts(index);
        if (score > bestScore || (score == bestScore && hearts > bestHearts)) {
            best = index;
            bestScore = score;
            bestHearts = hearts;
        }
    }
    if (best >= 0) return best;
    // With no legal tap, Pick returns -1.
    return Pick(legal);
}
