// Takes the tap with the best immediate score: the big block (or big star)
// whose clear scores most, ties to the one returning more hearts. With no big
// block it taps any small block, star or not, since none scores: a player who
// grabs points and does not plan.
#pragma once

#include <vector>

#include "tools/quadrop-sim/Player.h"

class GreedyPlayer : public Player {
  public:
    const char* Name() const override { return "greedy"; }
    int ChooseTap(SimBoard& board) override;

  private:
    std::vector<int> _ties;
};
