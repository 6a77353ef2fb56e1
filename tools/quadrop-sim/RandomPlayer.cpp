/*
 * Picks from the board's current legal taps without asking their kind or score.
 */
#include "tools/quadrop-sim/RandomPlayer.h"

#include "tools/quadrop-sim/SimBoard.h"

int RandomPlayer::ChooseTap(SimBoard& board) {
    return Pick(board.LegalTaps());
}
