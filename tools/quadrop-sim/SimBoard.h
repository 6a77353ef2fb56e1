// The players' view of the real board: which blocks a tap may take now, what
// kind each is, and what a big block's tap would score, through the board's
// own link groups and scoring.
#pragma once

#include <functional>
#include <vector>

class Block;
class BoardCore;
class BoardManager;
class InGameData;

class SimBoard {
  public:
    enum class Kind { None, Small, Big, Star, BigStar };

    SimBoard(BoardManager* board, InGameData* data) : _board(board), _data(data) {}
    // The same view of a board value (no engine, no frames).
    explicit SimBoard(BoardCore* core) : _board(nullptr), _data(nullptr), _core(core) {}

    BoardManager* board() const { return _board; }
    BoardCore* core() const { return _core; }
    // Hearts on the block of a cell, and the cell's row (0 at the bottom).
    int HeartsOn(int index) const;
    static int RowOf(int index);
    InGameData* data() const { return _data; }

    // Blocks a tap takes now: on the board, shown, without ice, not falling.
    // The list is rebuilt on each call and its storage reused.
    const std::vector<int>& LegalTaps();
    bool IsLegal(int index) const;
    Kind KindOf(int index) const;
    // Score the tap would earn at once: a big block's group with the combo it
    // would raise, a big star's fixed score, 0 for a small tap.
    int TapScore(int index) const;
    // Hearts the tap would send back to the play counter.
    int TapHearts(int index) const;

    // What-if: runs `probe` in a copy of this process where the board state
    // is `index` tapped and settled; returns what the probe wrote (as an int)
    // or `fallback` when the copy could not run. Set by the game runner.
    std::function<int(int index, const std::function<int(SimBoard&)>& probe, int fallback)> whatIf;

  private:
    const Block* At(int index) const;

    BoardManager* _board;
    InGameData* _data;
    BoardCore* _core = nullptr;
    std::vector<int> _legal;
};
