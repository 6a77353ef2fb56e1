// The rules of one game as a copyable value: the 8 x 8 cells, the block
// generator (colour slots, one pool per level, the queue of the next eight
// blocks and its own random stream) and the counters of the game. An
// operation changes the value at once and returns what happened in order;
// it knows no time, no frames and no scene objects, so a copy plays a game
// ahead, a saved copy resumes one and two copies compare as values.
//
// Cells are indexed row + col * 8 with row 0 at the bottom; gravity pulls to
// row 0. A big block is an anchor (LeftBottom) and three covered cells that
// name it; covered cells cannot be tapped.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/core/BoardEvent.h"
#include "board/core/CoreRandom.h"
#include "board/core/CoreTuning.h"

struct CoreCell {
    enum class Kind : uint8_t { Empty = 0, Normal = 1, Star = 2 };
    // Same numbers as the block record's colours: Blue 1, Green 2, Red 3, Star 5.
    enum Color : uint8_t { None = 0, Blue = 1, Green = 2, Red = 3, StarColor = 5 };
    // Same numbers as the block record's big-block roles.
    enum class Role : uint8_t { None = 0, LeftBottom = 1, RightBottom = 2, RightTop = 3, LeftTop = 4 };

    Kind kind = Kind::Empty;
    uint8_t color = None;
    int8_t ice = -1;  // > 0: layers of ice left
    uint8_t hearts = 0;
    Role role = Role::None;
    int8_t anchor = -1;  // the big block's anchor cell; -1 outside one

    bool empty() const { return kind == Kind::Empty; }
    bool big() const { return role == Role::LeftBottom; }
    bool covered() const { return role != Role::None && role != Role::LeftBottom; }
    bool operator==(const CoreCell&) const = default;
};

// One generator record: what a new block will be.
struct CoreRecord {
    CoreCell::Kind kind = CoreCell::Kind::Normal;
    uint8_t color = CoreCell::Blue;
    int8_t ice = -1;
    uint8_t hearts = 0;
    bool operator==(const CoreRecord&) const = default;
};

struct CoreCounters {
    int score = 0;
    int combo = 0;
    int plays = 0;
    int countedTaps = 0;  // every tap but a small star's
    int continuesUsed = 0;
    int heartsGained = 0;
    uint8_t itemsUsed = 0;  // bit per BoardCore::Item
    bool operator==(const CoreCounters&) const = default;
};

class BoardCore {
  public:
    static constexpr int kRows = 8;
    static constexpr int kCols = 8;
    static constexpr int kCells = kRows * kCols;
    static constexpr int kQueueLength = 8;
    static constexpr int kMaxTapScore = 1000000000;
    // Counters read from outside are refused beyond these.
    static constexpr int kMaxPlays = 1000000;
    static constexpr int kMaxCountedTaps = 100000000;
    static constexpr int kJsonVersion = 1;

    enum class Item : uint8_t { HeartPlus = 0, BreakLock = 1, MakeBigBlock = 2, Refresh = 3 };

    BoardCore() = default;
    // A new game from `seed`: colour slots, pools, queue, the counters of the
    // tuning, and the first fill of the board, settled and merged.
    BoardCore(const CoreTuning& tuning, uint32_t seed, BoardResult* firstFill = nullptr);
    // The same from a random stream handed over as it stands (the game takes
    // the engine's, so a seeded run deals what it always dealt); an all-zero
    // state, which never leaves zero, seeds with 1 instead.
    BoardCore(const CoreTuning& tuning, const std::array<uint32_t, 4>& randomState,
              BoardResult* firstFill = nullptr);

    // A board of the given cells (merged and linked, nothing falls) with the
    // generator of `seed` and the counters of the tuning: set pieces for tests
    // and tools. The blocks came onto the board in the order a first fill
    // deals them, the top right cell first and the bottom left one last.
    static BoardCore Arranged(const CoreTuning& tuning, uint32_t seed,
                              const std::array<CoreCell, kCells>& cells);

    const CoreTuning& tuning() const { return _tuning; }
    const CoreCounters& counters() const { return _counters; }
    const CoreCell& cell(int index) const { return _cells[index]; }
    const CoreCell& at(int row, int col) const { return _cells[Index(row, col)]; }
    const std::array<CoreCell, kCells>& cells() const { return _cells; }
    int level() const { return _tuning.LevelOf(_counters.countedTaps); }
    float multiplier() const { return _tuning.Multiplier(_counters.countedTaps); }
    bool playsOut() const { return _counters.plays <= 0; }
    // The next blocks the queue brings, next first.
    std::array<CoreRecord, kQueueLength> Queue() const;

    static int Index(int row, int col) {
        return row < 0 || col < 0 || row >= kRows || col >= kCols ? -1 : row + col * kRows;
    }
    static int RowOf(int index) { return index % kRows; }
    static int ColOf(int index) { return index / kRows; }

    // A tap reaches this cell now: a block, not covered, without ice, plays left.
    bool CanTap(int index) const;
    // What a tap would add at once (a big block's group with the combo it
    // would raise, a big star's score; 0 for small blocks) and the hearts it sends.
    int TapScore(int index) const;
    int TapHearts(int index) const;
    // Cells a tap reaches now, in index order, into `out` (reused).
    void LegalTaps(std::vector<int>& out) const;

    // The operations. Each fills `out` (cleared first) and is refused
    // (accepted false, nothing changed) when it cannot run now.
    void Tap(int index, BoardResult& out);
    BoardResult Tap(int index);
    void UseItem(Item item, BoardResult& out);
    bool ItemUsed(Item item) const { return (_counters.itemsUsed >> static_cast<int>(item)) & 1u; }
    // A continue: refused when none is left; otherwise the plays are refilled.
    void Continue(BoardResult& out);
    bool ContinueLeft() const { return _counters.continuesUsed < _tuning.continueCount; }
    // Extra plays from outside the board (the special chance).
    void GrantPlays(int plays, BoardResult& out);

    // The whole value as JSON and back. FromJson checks the document as a
    // whole (version, cells, big squares, queue, pools, counters in range,
    // random state) and refuses it with a reason instead of taking part of it.
    nlohmann::json ToJson() const;
    static bool FromJson(const nlohmann::json& document, BoardCore& out, std::string& error);
    // The invariants of a value at rest; false with a reason.
    bool Check(std::string& error) const;

    // Values compare by what they hold (cells, generator, counters, random
    // state, tuning), not by the link tables derived from the cells.
    bool operator==(const BoardCore& o) const {
        return _cells == o._cells && _entered == o._entered && _enteredCount == o._enteredCount &&
               _gen == o._gen && _counters == o._counters && _random == o._random && _tuning == o._tuning;
    }

  private:
    struct Generator {
        std::array<uint8_t, 3> colors{CoreCell::Blue, CoreCell::Green, CoreCell::Red};
        int curIndex = -1;
        int prevLevel = 1;
        std::array<std::vector<CoreRecord>, CoreTuning::kLevels> pools;
        // Queue entries: level (1 ... 8) and position in that level's pool.
        std::vector<std::pair<uint8_t, uint16_t>> queue;
        bool operator==(const Generator&) const = default;
    };

    // Generator.
    float DrawRate();
    uint8_t RandomColor(int level);
    void BuildGenerator();
    void RefillQueue();
    CoreRecord NextRecord();
    CoreRecord& RecordOfColor(uint8_t color);
    const CoreTuning::Level& LevelRates(int level) const { return _tuning.levels[level - 1]; }

    // The counters of the tuning, the generator and the first fill.
    void Deal(BoardResult* firstFill);

    // Board.
    void PlaceNew(int index, BoardResult& out, int startRow);
    // A block comes onto the board at `index` now.
    void Enter(int index);
    void DefaultEntries();
    void FillEmptyBoard(BoardResult& out);
    // The blocks of one settle that fall, in the order they begin to fall, and
    // how many rows each falls. Staggered: each starts a fixed step after the
    // one before it (the first fill), so they land in the order given.
    struct Falls {
        std::array<int8_t, kCells> cell{};
        std::array<int8_t, kCells> rows{};
        int count = 0;
        bool staggered = false;
        void Add(int index, int fallen) {
            cell[count] = static_cast<int8_t>(index);
            rows[count] = static_cast<int8_t>(fallen);
            count += 1;
        }
    };
    void Settle(BoardResult& out);
    bool Gravity(BoardResult& out, Falls& falls);
    // The new blocks it placed; their falls into `falls` when given.
    int Refill(BoardResult& out, Falls* falls = nullptr);
    // The falls land one after another, each merging the squares it completes.
    void Land(Falls& falls, int refilled, BoardResult& out);
    // Squares in scan order (bottom row up, left to right), the blocks of `falling` left out;
    // `landed` is the cell whose landing ran the pass (-1 at rest).
    void MergeSquares(BoardResult& out, uint64_t falling = 0, int landed = -1);
    void TryMerge(int anchor, uint64_t falling, int landed, BoardResult& out);
    bool CanJoinSquare(const CoreCell& first, const CoreCell& other) const;
    void LinkGroups();
    void ClearGroup(int anchor, int score, BoardResult& out);
    void TurnStar(int index, BoardResult& out);
    uint8_t StarColor(int row, int col);
    void RemoveBlock(int index, int order, BoardResult& out);
    void AddPlays(int plays);
    void AddScore(int score);
    int GroupScore(int group) const;
    void MakeBigBlocks(BoardResult& out);

    CoreTuning _tuning;
    std::array<CoreCell, kCells> _cells{};
    Generator _gen;
    CoreCounters _counters;
    CoreRandom _random;
    // When each block came onto the board (a count of the blocks that did; 0
    // for an empty cell). Blocks that fall as far land together, the one that
    // came first first.
    std::array<uint32_t, kCells> _entered{};
    uint32_t _enteredCount = 1;
    // Linked groups of big normal blocks, rebuilt after every change: the
    // group of each cell (-1 none), and per group its anchors, small blocks and hearts.
    std::array<int8_t, kCells> _group{};
    struct Group {
        uint8_t bigCount = 0;
        uint8_t smallCount = 0;
        uint16_t hearts = 0;
        bool operator==(const Group&) const = default;
    };
    std::array<Group, kCells> _groups{};
    int _groupCount = 0;
    // Link sides per cell (bit per side), as the link walk leaves them: a
    // star turning beside a linked block takes its colour.
    std::array<uint8_t, kCells> _links{};
    void LinkWalk(int group, int row, int col, uint64_t& visited);
};
