// Spends plays as late as it can: never taps a small block while a big block
// or a star is on the board. It clears the big block with the most hearts
// (then the best score), turns stars into normal blocks for free, and only
// then pays a play, on a block without hearts high up the board, where the
// fall it starts disturbs the fewest blocks. A careful player.
#pragma once

#include <vector>

#include "tools/quadrop-sim/Player.h"

class CautiousPlayer : public Player {
  public:
    const char* Name() const override { return "cautious"; }
    int ChooseTap(SimBoard& board) override;

  private:
    std::vector<int> _choice;
};
