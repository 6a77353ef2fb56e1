// Looks two taps ahead on copies of the real game: for each candidate tap
// (every big block, and a seeded sample of the small stars and of the small
// blocks) a copy of the process taps it, lets the board settle with the new
// blocks the queue brings, and reports the best immediate score on the board
// that results.
// A candidate is worth its own score plus that next score, with a play spent
// or won back counted as kPlayValue points. A player who plans one move.
#pragma once

#include <vector>

#include "tools/quadrop-sim/Player.h"

class LookaheadPlayer : public Player {
  public:
    static constexpr int kSmallSamples = 4;
    static constexpr int kStarSamples = 3;
    static constexpr int kPlayValue = 10;

    const char* Name() const override { return "lookahead"; }
    int ChooseTap(SimBoard& board) override;

  private:
    std::vector<int> _candidates;
    std::vector<int> _small;
    std::vector<int> _stars;
};
