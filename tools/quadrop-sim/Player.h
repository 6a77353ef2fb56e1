// An automatic player: looks at a settled board and names the block to tap.
// Players draw their own random numbers (seeded per game), never the
// engine's, so a game replays through the scenario driver tap by tap.
#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

class SimBoard;

class Player {
  public:
    virtual ~Player() = default;
    virtual const char* Name() const = 0;
    // Called once before each game.
    virtual void Reset(unsigned seed) { _rng.seed(seed); }
    // Block index to tap (one of board.LegalTaps()), or -1 when nothing can be tapped.
    virtual int ChooseTap(SimBoard& board) = 0;

    // "random", "greedy", "lookahead", "cautious"; null for another name.
    static std::unique_ptr<Player> Make(const std::string& name);
    static const std::vector<std::string>& Names();

  protected:
    int Pick(const std::vector<int>& from) {
        if (from.empty()) return -1;
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(_rng)];
    }
    std::mt19937 _rng;
};
