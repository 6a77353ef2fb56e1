/*
 * Goes through the legal taps in up to three rounds and returns from the first that yields a cell.
 * The big block round keeps a single best, while the later two gather equals in _choice and let
 * Pick decide, so the list must be emptied before it is reused.
 */
#include "tools/quadrop-sim/CautiousPlayer.h"

#include "tools/quadrop-sim/SimBoard.h"

int CautiousPlayer::ChooseTap(SimBoard& board) {
    const std::vector<int>& legal = board.LegalTaps();
    int best = -1, bestHearts = -1, bestScore = -1;
    for (int index : legal) {
        const SimBoard::Kind kind = board.KindOf(index);
        if (kind != SimBoard::Kind::Big && kind != SimBoard::Kind::BigStar) continue;
        const int hearts = board.TapHearts(index);
        const int score = board.TapScore(index);
        // Both bests start at -1, so a block with no hearts still wins over nothing. On a full tie
        // the earlier legal tap stays.
        if (hearts > bestHearts || (hearts == bestHearts && score > bestScore)) {
            best = index;
            bestHearts = hearts;
            bestScore = score;
        }
    }
    if (best >= 0) return best;

    _choice.clear();
    for (int index : legal)
        if (board.KindOf(index) == SimBoard::Kind::Star) _choice.push_back(index);
    if (!_choice.empty()) return Pick(_choice);

    // A small block without hearts in the highest row that has one.
    int bestRow = -1;
    // The second pass admits blocks with hearts and runs only when the first found none.
    for (int pass = 0; pass < 2 && _choice.empty(); ++pass)
        for (int index : legal) {
            if (pass == 0 && board.HeartsOn(index) > 0) continue;
            const int row = SimBoard::RowOf(index);
            if (row > bestRow) {
                bestRow = row;
                _choice.clear();
            }
            if (row == bestRow) _choice.push_back(index);
        }
    return Pick(_choice);
}
