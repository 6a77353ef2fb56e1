// Taps any block a tap may take, each with the same chance: a player who does
// not look at the board. The floor every tuning should stay playable at.
#pragma once

#include "tools/quadrop-sim/Player.h"

class RandomPlayer : public Player {
  public:
    const char* Name() const override { return "random"; }
    int ChooseTap(SimBoard& board) override;
};
