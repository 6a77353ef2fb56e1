// One game played twice side by side: on the whole engine (the board, its
// blocks and the game's rules stepped frame by frame) and on the board value.
// The engine game leads: each tap its player makes, each item it uses, each
// continue and special chance it takes is made on the value too, and before
// every tap and at the end the two are compared (cells, the queue of the next
// blocks, score, plays, taps, combo, continues, and the random stream the
// rules draw from). The report names the first action after which they part.
#pragma once

#include <string>

#include "board/core/BoardCore.h"

class BoardManager;
class InGameData;
class Player;
class SimGame;

struct LockstepReport {
    unsigned seed = 0;
    int actions = 0;       // actions made on both (taps, items, continues, chances)
    int parted = -1;       // number of the action after which they first differ (1 = the first); -1 never
    std::string action;    // that action ("tap 12 big", "item Refresh", "first fill", ...)
    std::string what;      // what differs, one item per line
    std::string pictures;  // both boards side by side at the parting
    int engineScore = 0;
    int valueScore = 0;
    bool same() const { return parted < 0; }
};

class Lockstep {
  public:
    // Plays `seed` with `player` on `engine` (its settings and tuning) and on a value of the same tuning.
    static LockstepReport Play(SimGame& engine, unsigned seed, Player& player);

    // The engine board as value cells (empty cells for no block); ice below 1 reads as none.
    static std::array<CoreCell, BoardCore::kCells> CellsOf(const BoardManager& board);
    // Differences between the engine's board and counters and the value, one per line; empty when none.
    static std::string Differences(const BoardManager& board, const InGameData& data, const BoardCore& value);
    // A picture of the cells, top row first: colour (b g r, s star), A anchor / c covered, i ice or hearts.
    static std::string Picture(const std::array<CoreCell, BoardCore::kCells>& cells);
};
