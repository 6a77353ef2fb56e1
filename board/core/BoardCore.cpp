/*
 * Runs the rules of a block board of 64 cells: it deals blocks from pools of pre-drawn records,
 * merges equal 2x2 squares into big blocks, links groups around them and answers taps and items.
 * After a block or group is cleared, Gravity, Refill and Land settle the board. Each path that
 * changes cells ends with LinkGroups, because scores and clears read the groups it leaves. All
 * chance stems from one random stream, so the order and number of draws decide the later blocks.
 * Callers learn what happened from the events in a BoardResult.
 */
#include "board/core/BoardCore.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <utility>

namespace {
using Kind = CoreCell::Kind;
using Role = CoreCell::Role;

bool IsPlainColor(uint8_t c) {
    return c == CoreCell::Blue || c == CoreCell::Green || c == CoreCell::Red;
}
// Left, Top, Right, Bottom: the order the link walk takes the sides in.
constexpr int kDRow[4] = {0, 1, 0, -1};
// Rows count upwards, so Top is row + 1 and Bottom is row - 1.
constexpr int kDCol[4] = {-1, 0, 1, 0};
// Left 0 and Right 2 swap, as do Top 1 and Bottom 3: (3 + 2) % 4 = 1.
constexpr int Opposite(int side) {
    return (side + 2) % 4;
}
}  // namespace

// ---------------------------------------------------------------- a new game

BoardCore::BoardCore(const CoreTuning& tuning, uint32_t seed, BoardResult* firstFill) : _tuning(tuning) {
    _random.Seed(seed);
    Deal(firstFill);
}

BoardCore::BoardCore(const CoreTuning& tuning, const std::array<uint32_t, 4>& randomState,
                     BoardResult* firstFill)
    : _tuning(tuning) {
    if (!_random.SetState(randomState)) _random.Seed(1);
    Deal(firstFill);
}

// Builds the generator first, as PlaceNew takes its blocks from the queue. All 64 blocks are
// placed before any of them lands, so Land alone decides which squares merge.
void BoardCore::Deal(BoardResult* firstFill) {
    _counters.plays = std::clamp(_tuning.playCount, 0, kMaxPlays);
    BuildGenerator();
    BoardResult scratch;
    scratch.recordEvents = false;  // nobody reads what the first fill did
    BoardResult& out = firstFill ? *firstFill : scratch;
    out.Clear();
    out.accepted = true;
    // The first fill takes the queue from the top-right cell down each column, right to left.
    for (int col = kCols - 1; col >= 0; --col)
        for (int row = kRows - 1; row >= 0; --row) PlaceNew(Index(row, col), out, row + kRows + 1);
    // Every block falls the same nine rows, each starting a fixed step after
    // the cell below it (a column after the column to its left), so they land
    // in index order, and each landing merges what it completes.
    Falls falls;
    falls.staggered = true;
    for (int i = 0; i < kCells; ++i) falls.Add(i, kRows + 1);
    // The 0 lets merging start with the first landing, although all blocks are new; a refill count
    // would hold it back until that many had landed.
    Land(falls, 0, out);
    LinkGroups();
}

// Sets up a given position instead of dealing one. BuildGenerator still runs and spends its draws,
// so there is a queue for later refills, but no gravity or refill touches the cells: gaps in them
// stay. Squares that are already complete merge at once.
BoardCore BoardCore::Arranged(const CoreTuning& tuning, uint32_t seed,
                              const std::array<CoreCell, kCells>& cells) {
    BoardCore v;
    v._tuning = tuning;
    v._random.Seed(seed);
    v._counters.plays = std::clamp(tuning.playCount, 0, kMaxPlays);
    v.BuildGenerator();
    v._cells = cells;
    v.DefaultEntries();
    BoardResult ignored;
    ignored.recordEvents = false;
    v.MergeSquares(ignored);
    v.LinkGroups();
    return v;
}

// ---------------------------------------------------------------- generator

float BoardCore::DrawRate() {
    return static_cast<float>(_random.Range(0, 10000)) / 10000.0f;
}

// Splits one draw between the colour slots: up to rateColorX slot 0, the next rateColorZ slot 2,
// the rest slot 1. With rates of 0.5 and 0.25, a draw of 0.6 gives slot 2 and one of 0.8 slot 1.
uint8_t BoardCore::RandomColor(int level) {
    const CoreTuning::Level& l = LevelRates(level);
    const float r = DrawRate();
    if (r <= l.rateColorX) return _gen.colors[0];
    if (l.rateColorZ > 0.0001f && r <= l.rateColorX + l.rateColorZ) return _gen.colors[2];
    return _gen.colors[1];
}

// Draws the colour slots, one pool per level and then the first queue. Later blocks depend on how
// many draws are taken here, so an added, dropped or moved draw changes the whole game for a given
// seed.
void BoardCore::BuildGenerator() {
    auto draw = [this] { return static_cast<uint8_t>(_random.Range(1, 4)); };
    _gen.colors[0] = draw();
    do _gen.colors[1] = draw();
    while (_gen.colors[1] == _gen.colors[0]);
    do _gen.colors[2] = draw();
    while (_gen.colors[2] == _gen.colors[0] || _gen.colors[2] == _gen.colors[1]);

    // A draw is k / 10000 for k in [0, 10000), which grows with k, so "draw
    // <= rate" is "k <= the largest k whose draw is <= rate": the pools are
    // dealt on whole numbers, draw for draw as on the quotients.
    auto atMost = [](float rate) {
        // Binary search for the last k that passes; mid is rounded up so that lo = mid makes
        // progress. A rate of 0.5 ends at 5000, so 5001 of the 10000 draws pass; a negative rate
        // ends at -1 and none does.
        int lo = -1, hi = 9999;
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (static_cast<float>(mid) / 10000.0f <= rate)
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo;
    };
    auto draw10000 = [this] { return _random.Range(0, 10000); };
    for (int level = 1; level <= CoreTuning::kLevels; ++level) {
        const CoreTuning::Level& l = LevelRates(level);
        const int n = std::max(l.poolSize, CoreTuning::kMinPoolSize);
        // At a rate of 0 the draw k = 0 would still pass, once in 10000, so rates this small
        // become -1, which no draw reaches.
        const int star = l.rateStar > 0.0001f ? atMost(l.rateStar) : -1;
        const int ice = l.rateIce > 0.0001f ? atMost(l.rateIce) : -1;
        const int heart = l.rateHeart > 0.0001f ? atMost(l.rateHeart) : -1;
        const int colorX = atMost(l.rateColorX);
        const int colorXZ = l.rateColorZ > 0.0001f ? atMost(l.rateColorX + l.rateColorZ) : -1;
        std::vector<CoreRecord>& pool = _gen.pools[level - 1];
        pool.assign(static_cast<size_t>(n), CoreRecord{});
        for (CoreRecord& record : pool) {
            // The draw is taken even when star is -1, so a zero rate does not shift the stream. A
            // star uses one draw, an iced block three and any other block four.
            if (draw10000() <= star) {
                record = {Kind::Star, CoreCell::StarColor, -1, 0};
                continue;
            }
            record.kind = Kind::Normal;
            // As RandomColor draws it.
            const int c = draw10000();
            record.color = c <= colorX ? _gen.colors[0] : c <= colorXZ ? _gen.colors[2] : _gen.colors[1];
            if (draw10000() <= ice) {
                record.ice = 1;
                record.hearts = 0;
            } else {
                record.ice = -1;
                record.hearts = draw10000() <= heart ? 1 : 0;
            }
        }
    }
    // The first queue comes from level 1 as it stands, whatever the counters say.
    const std::vector<CoreRecord>& pool = _gen.pools[0];
    while (static_cast<int>(_gen.queue.size()) < kQueueLength) {
        _gen.curIndex += 1;
        if (_gen.curIndex >= static_cast<int>(pool.size())) _gen.curIndex = 0;
        _gen.queue.emplace_back(1, static_cast<uint16_t>(_gen.curIndex));
    }
}

// Tops the queue up from the pool of the current level. The cursor goes on from where the last
// refill, or a star turn through RecordOfColor, left it, also when the level changes. Entries
// already queued still point into the pool of their own level.
void BoardCore::RefillQueue() {
    const int level = this->level();
    const bool levelUp = level != _gen.prevLevel;
    _gen.prevLevel = level;
    const std::vector<CoreRecord>& pool = _gen.pools[level - 1];
    const int n = static_cast<int>(pool.size());
    // Past the end of the pool the rest of this refill walks a shuffled order
    // of it: positions sorted by a key each, ties in position order. Pools of
    // usual sizes are shuffled on the stack.
    constexpr int kStackPool = 256;
    std::array<std::pair<uint32_t, uint16_t>, kStackPool> stackKeys;
    std::vector<std::pair<uint32_t, uint16_t>> heapKeys;
    std::pair<uint32_t, uint16_t>* keyed = nullptr;
    while (static_cast<int>(_gen.queue.size()) < kQueueLength) {
        _gen.curIndex += 1;
        if (_gen.curIndex >= n || _gen.curIndex < 0) {
            _gen.curIndex = 0;
            // In a pool the level has just changed to, running past the end goes back to the start
            // in plain order; only a wrap in a later refill at the same level shuffles.
            if (!levelUp) {
                // One number from the main stream seeds a local generator for all n keys, so a
                // shuffle costs the main stream a single draw whatever the pool's size.
                CoreRandom local(_random.NextU32());
                if (n > kStackPool) heapKeys.resize(static_cast<size_t>(n));
                keyed = n > kStackPool ? heapKeys.data() : stackKeys.data();
                for (int i = 0; i < n; ++i) keyed[i] = {local.NextU32(), static_cast<uint16_t>(i)};
                // The pair order (key, then position) is the stable order by key.
                std::sort(keyed, keyed + n);
            }
        }
        const uint16_t position = keyed ? keyed[_gen.curIndex].second : static_cast<uint16_t>(_gen.curIndex);
        _gen.queue.emplace_back(static_cast<uint8_t>(level), position);
    }
}

// Takes the front entry and queues another, so the queue is full again after each block dealt. An
// entry only names a pool position and the record is looked up here, so a change RecordOfColor
// makes to a queued record reaches the block.
CoreRecord BoardCore::NextRecord() {
    if (_gen.queue.empty()) RefillQueue();
    const auto [level, position] = _gen.queue.front();
    const CoreRecord record = _gen.pools[level - 1][position];
    _gen.queue.erase(_gen.queue.begin());
    RefillQueue();
    return record;
}

// Finds the pool record a turned star takes. It is returned by reference, so the caller's changes
// stay in the pool for later deals of that position. The search moves the cursor RefillQueue uses:
// from 48 in a pool of 50 it looks at 49, 0, 1 and so on, and the next refill goes on behind the
// record found.
CoreRecord& BoardCore::RecordOfColor(uint8_t color) {
    std::vector<CoreRecord>& pool = _gen.pools[level() - 1];
    const int n = static_cast<int>(pool.size());
    auto advance = [&]() -> CoreRecord& {
        _gen.curIndex += 1;
        if (_gen.curIndex >= n || _gen.curIndex < 0) _gen.curIndex = 0;
        return pool[_gen.curIndex];
    };
    for (int step = 0; step < n; ++step) {
        CoreRecord& r = advance();
        if (r.kind == Kind::Normal && r.color == color) return r;
    }
    // No record of that colour: the next normal one is recoloured (the pool keeps the change).
    for (int step = 0; step < n; ++step) {
        CoreRecord& r = advance();
        if (r.kind == Kind::Normal) {
            r.color = color;
            return r;
        }
    }
    // Reached only when the pool holds nothing but stars; the next one is made a normal block.
    CoreRecord& r = advance();
    r.kind = Kind::Normal;
    r.color = color;
    return r;
}

std::array<CoreRecord, BoardCore::kQueueLength> BoardCore::Queue() const {
    std::array<CoreRecord, kQueueLength> out{};
    for (size_t i = 0; i < out.size() && i < _gen.queue.size(); ++i)
        out[i] = _gen.pools[_gen.queue[i].first - 1][_gen.queue[i].second];
    return out;
}

// ---------------------------------------------------------------- cells

void BoardCore::Enter(int index) {
    // Gives the block its place in the order of arrival, by which Land breaks ties. Numbers start
    // at 1, as 0 marks an empty cell. When the count is used up, blocks numbered 5, 90 and 700
    // become 1, 2 and 3 and the new block gets 4, so the order holds though the numbers change.
    if (_enteredCount == UINT32_MAX) {
        // Renumber the blocks on the board in the same order before the count runs out.
        std::array<int, kCells> order{};
        int n = 0;
        for (int i = 0; i < kCells; ++i)
            if (!_cells[i].empty()) order[n++] = i;
        std::sort(order.begin(), order.begin() + n,
                  [this](int a, int b) { return _entered[a] < _entered[b]; });
        for (int k = 0; k < n; ++k) _entered[order[k]] = static_cast<uint32_t>(k + 1);
        _enteredCount = static_cast<uint32_t>(n + 1);
    }
    _entered[index] = _enteredCount++;
}

void BoardCore::DefaultEntries() {
    // As a first fill deals them: the top right cell first, down each column, right to left.
    _entered.fill(0);
    // On a full board cell 63 gets 1 and cell 0 gets 64; empty cells keep 0.
    _enteredCount = 1;
    for (int i = kCells - 1; i >= 0; --i)
        if (!_cells[i].empty()) Enter(i);
}

// Deals the next queued record into a cell. startRow is the row the fall starts from, above the
// board, and travels in the event's order field.
void BoardCore::PlaceNew(int index, BoardResult& out, int startRow) {
    const CoreRecord r = NextRecord();
    CoreCell& c = _cells[index];
    // Emptied before Enter, so that a renumbering there does not count this cell as a block
    // already on the board.
    c = CoreCell{};
    Enter(index);
    c.kind = r.kind;
    c.color = r.color;
    c.ice = r.ice;
    c.hearts = r.hearts;
    BoardEvent e;
    e.type = BoardEvent::Type::Refilled;
    e.cell = static_cast<int8_t>(index);
    e.order = static_cast<int16_t>(startRow);
    e.color = r.color;
    e.hearts = r.hearts;
    out.Add(e);
}

// order is the block's turn in a sequence of removals, or -1 when it goes outside the sequence.
// The event is made before the reset because it needs the colour. The group and link tables stay
// as they were; ClearGroup and StarColor go on reading them until LinkGroups runs.
void BoardCore::RemoveBlock(int index, int order, BoardResult& out) {
    BoardEvent e;
    e.type = BoardEvent::Type::BlockRemoved;
    e.cell = static_cast<int8_t>(index);
    e.order = static_cast<int16_t>(order);
    e.color = _cells[index].color;
    out.Add(e);
    _cells[index] = CoreCell{};
    _entered[index] = 0;
}

// Lets the blocks fall as far as they can in one pass. It goes from the bottom row up, so whatever
// lies under a block has come to rest before its own fall is measured. Moves are made in the from
// table first and then carried over to the cells.
bool BoardCore::Gravity(BoardResult& out, Falls& falls) {
    // The working table names, per cell, the index the block there came from.
    std::array<int8_t, kCells> from{};
    // A column without an empty cell has nothing that falls (a big block
    // falls only where both its columns have room) and gets no room from the
    // pass, so the pass skips it.
    unsigned roomy = 0;
    for (int i = 0; i < kCells; ++i) {
        from[i] = _cells[i].empty() ? -1 : static_cast<int8_t>(i);
        if (from[i] < 0) roomy |= 1u << ColOf(i);
    }
    if (roomy == 0) return false;
    // Every cell the pass names is on the board.
    auto calc = [&](int row, int col) -> int8_t& { return from[static_cast<size_t>(row + col * kRows)]; };
    for (int row = 1; row < kRows; ++row)
        for (int col = 0; col < kCols; ++col) {
            if (!((roomy >> col) & 1u)) continue;
            const int8_t index = calc(row, col);
            if (index < 0) continue;
            const Role role = _cells[index].role;
            if (role == Role::None) {
                int k = 0;
                while (row - k - 1 >= 0 && calc(row - k - 1, col) == -1) ++k;
                if (k > 0) {
                    calc(row - k, col) = index;
                    calc(row, col) = -1;
                }
                continue;
            }
            if (role != Role::LeftBottom || col + 1 >= kCols || row + 1 >= kRows) continue;
            // The shallower side limits the fall: with 3 empty cells under the left half and 1
            // under the right, k ends at 1 and a gap of 2 stays on the left.
            int k = 0;
            while (row - k - 1 >= 0 && calc(row - k - 1, col) == -1 && calc(row - k - 1, col + 1) == -1) ++k;
            if (k == 0) continue;
            // Lower cells first, so the upper ones land on the cells the lower ones left.
            const int cells[4][2] = {{row, col}, {row, col + 1}, {row + 1, col}, {row + 1, col + 1}};
            for (const auto& rc : cells) {
                const int8_t v = calc(rc[0], rc[1]);
                calc(rc[0], rc[1]) = -1;
                calc(rc[0] - k, rc[1]) = v;
            }
        }
    std::array<int8_t, kCells> newIndex{};
    newIndex.fill(-1);
    for (int i = 0; i < kCells; ++i)
        if (from[i] >= 0) newIndex[from[i]] = static_cast<int8_t>(i);
    bool moved = false;
    // Row 0 upwards, columns left to right, as the blocks are re-entered. In
    // place: blocks only fall, so a cell's block came from its own cell or
    // one above, which this order has not written yet, and a cell left
    // empty gave its block to one below, already written.
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kCols; ++col) {
            const int t = Index(row, col);
            const int8_t f = from[t];
            if (f < 0) {
                _cells[t] = CoreCell{};
                _entered[t] = 0;
                continue;
            }
            if (f != t) {
                _cells[t] = _cells[f];
                _entered[t] = _entered[f];
            }
            CoreCell& c = _cells[t];
            // The anchor still holds an index from before the fall, also in a cell just copied, so
            // it is translated once per cell.
            if (c.anchor >= 0) c.anchor = newIndex[c.anchor];
            if (f != t) {
                moved = true;
                // A big block falls as one: its covered cells only follow their anchor.
                if (!c.covered()) falls.Add(t, RowOf(f) - RowOf(t));
                BoardEvent e;
                e.type = BoardEvent::Type::Fell;
                e.cell = f;
                e.to = static_cast<int8_t>(t);
                out.Add(e);
            }
        }
    return moved;
}

// Fills only the run of empty cells at the top of each column; a gap under a big block stays open.
// falls may be null when the caller replaces the blocks without a drop and merges at once. Land
// needs the returned number of new blocks.
int BoardCore::Refill(BoardResult& out, Falls* falls) {
    int created = 0;
    for (int col = 0; col < kCols; ++col) {
        int r0 = kRows;
        while (r0 - 1 >= 0 && at(r0 - 1, col).empty()) --r0;
        if (r0 == kRows) continue;  // top cell occupied
        // The column's new blocks start stacked nine rows above their cells: all fall as far.
        for (int k = 0; r0 + k < kRows; ++k) {
            // With r0 = 5 the blocks for rows 5, 6 and 7 start at rows 9, 10 and 11, so each falls
            // 4 rows, which is kRows + 1 - r0.
            PlaceNew(Index(r0 + k, col), out, k + kRows + 1);
            if (falls) falls->Add(Index(r0 + k, col), kRows + 1 - r0);
            created += 1;
        }
    }
    return created;
}

// Closes the gaps after blocks were taken out. Gravity has to come before Refill, which looks for
// room only at the column tops. LinkGroups runs even if nothing moved, because the old groups
// still name the cleared cells.
void BoardCore::Settle(BoardResult& out) {
    Falls falls;
    const bool moved = Gravity(out, falls);
    const int refilled = Refill(out, &falls);
    // A board where nothing moved or came in merges nothing new.
    if (moved || refilled > 0) Land(falls, refilled, out);
    LinkGroups();
}

// Replays the landings one by one and merges squares as they become complete, so the landing order
// decides which of several overlapping squares forms. The cells already hold the blocks at their
// final places; the bits in falling name those that do not count as landed yet.
void BoardCore::Land(Falls& falls, int refilled, BoardResult& out) {
    uint64_t falling = 0;
    for (int k = 0; k < falls.count; ++k) falling |= uint64_t{1} << falls.cell[k];
    // The shorter fall lands first; of blocks that fall as far, which land
    // together, the one that came onto the board first lands first.
    // Sorted by one key per fall: the rows, then the entry.
    if (!falls.staggered && falls.count > 1) {
        std::array<uint64_t, kCells> key;
        // The rows fill the high half and the entry number the low 32 bits: a fall of 3 rows with
        // entry 70 sorts before one of 4 with entry 12, but after one of 3 with entry 40.
        for (int k = 0; k < falls.count; ++k)
            key[k] = static_cast<uint64_t>(falls.rows[k] + 128) << 32 | _entered[falls.cell[k]];
        for (int k = 1; k < falls.count; ++k)
            for (int j = k; j > 0 && key[j - 1] > key[j]; --j) {
                std::swap(key[j - 1], key[j]);
                std::swap(falls.rows[j - 1], falls.rows[j]);
                std::swap(falls.cell[j - 1], falls.cell[j]);
            }
    }
    // Until as many blocks have landed as came in, a landing merges nothing;
    // from then on each one merges the squares it completes, with the blocks
    // still falling left out. The first merging landing scans the whole board,
    // later ones only the squares their own cell completes.
    int waiting = refilled;
    bool scanned = false;
    for (int k = 0; k < falls.count; ++k) {
        const int cell = falls.cell[k];
        falling &= ~(uint64_t{1} << cell);
        // With 3 refilled, the first two landings leave waiting at 2 and 1 and are skipped; the
        // third brings it to 0 and merges. With none refilled, the first landing merges.
        if (waiting >= 1 && --waiting > 0) continue;
        if (!scanned) {
            MergeSquares(out, falling, cell);
            scanned = true;
            continue;
        }
        // The squares in which the landed cell is the right, upper or upper right one, in scan order.
        const int row = RowOf(cell), col = ColOf(cell);
        // The square with the landed cell at its lower left is not tried: TryMerge accepts a lower
        // left block that is still falling, so that square had its turn when the last of the other
        // three landed.
        if (row >= 1 && col >= 1) TryMerge(Index(row - 1, col - 1), falling, cell, out);
        if (row >= 1 && col + 1 < kCols) TryMerge(Index(row - 1, col), falling, cell, out);
        if (row + 1 < kRows && col >= 1) TryMerge(Index(row, col - 1), falling, cell, out);
    }
}

bool BoardCore::CanJoinSquare(const CoreCell& first, const CoreCell& other) const {
    if (other.empty() || other.role != Role::None || other.ice > 0 || other.kind != first.kind) return false;
    return first.kind == Kind::Star || first.color == other.color;
}

// Scans from the bottom row up, left to right, and this order settles overlaps: in a patch of one
// colour 2 high and 3 wide the left square merges, and the right one then finds half its cells
// taken.
void BoardCore::MergeSquares(BoardResult& out, uint64_t falling, int landed) {
    // The squares that could merge now, as a mask of their anchors: blocks
    // free to join (small, no ice), by what they join with (stars with
    // stars, normal blocks by colour), the three upper and right ones not
    // falling. A merge only takes blocks out of later squares, so a square
    // left out here would be refused by TryMerge in the scan as well.
    // A normal block of another colour than the three leaves the whole scan to TryMerge.
    constexpr uint64_t kAnchors = 0x007F7F7F7F7F7F7Full;  // rows 0-6 of columns 0-6
    uint64_t free[4] = {0, 0, 0, 0};                      // stars, blue, green, red
    bool plain = true;
    for (int i = 0; i < kCells; ++i) {
        const CoreCell& c = _cells[i];
        if (c.empty() || c.role != Role::None || c.ice > 0) continue;
        if (c.kind != Kind::Star && !IsPlainColor(c.color)) plain = false;
        const int key = c.kind == Kind::Star ? 0 : IsPlainColor(c.color) ? c.color : 0;
        free[key] |= uint64_t{1} << i;
    }
    uint64_t squares = kAnchors;
    if (plain) {
        squares = 0;
        for (const uint64_t f : free) {
            const uint64_t still = f & ~falling;
            // Shifting by 8, 1 and 9 brings the right, upper and upper right cells onto the bit of
            // the lower left one. Anchor 26 needs bits 34, 27 and 35 as well as its own, and only
            // its own block may still be falling.
            squares |= f & (still >> kRows) & (still >> 1) & (still >> (kRows + 1));
        }
        // Drops the top row, where the shift by 1 reaches row 0 of the next column.
        squares &= kAnchors;
    }
    if (squares == 0) return;
    for (int row = 0; row < kRows - 1; ++row)
        for (int col = 0; col < kCols - 1; ++col) {
            const int i = Index(row, col);
            if ((squares >> i) & 1u) TryMerge(i, falling, landed, out);
        }
}

// Merges the square whose lower left cell is i1 if all four blocks can join, and otherwise changes
// nothing. Callers have to keep i1 out of the top row and the last column, because the neighbours
// are found by adding to the index alone.
void BoardCore::TryMerge(int i1, uint64_t falling, int landed, BoardResult& out) {
    // The lower left block may itself still be falling; the other three must lie still.
    CoreCell& b1 = _cells[i1];
    if (b1.empty() || b1.role != Role::None || b1.ice > 0) return;
    const int i2 = i1 + kRows, i3 = i1 + 1, i4 = i1 + kRows + 1;
    for (int other : {i2, i3, i4})
        if ((falling >> other) & 1u || !CanJoinSquare(b1, _cells[other])) return;
    // The hearts of all four move to the lower left cell, so counts that skip covered cells miss
    // none.
    int hearts = b1.hearts;
    for (int d : {i2, i3, i4}) {
        hearts += _cells[d].hearts;
        _cells[d].hearts = 0;
    }
    b1.hearts = static_cast<uint8_t>(std::min(hearts, 255));
    b1.role = Role::LeftBottom;
    b1.anchor = static_cast<int8_t>(i1);
    const std::pair<int, Role> covered[3] = {
        {i2, Role::RightBottom}, {i3, Role::LeftTop}, {i4, Role::RightTop}};
    for (const auto& [c, role] : covered) {
        _cells[c].role = role;
        _cells[c].anchor = static_cast<int8_t>(i1);
    }
    BoardEvent e;
    e.type = BoardEvent::Type::Merged;
    e.cell = static_cast<int8_t>(i1);
    e.to = static_cast<int8_t>(landed);
    e.star = b1.kind == Kind::Star;
    e.color = b1.color;
    e.hearts = b1.hearts;
    out.Add(e);
}

// ---------------------------------------------------------------- links and groups

void BoardCore::LinkWalk(int group, int row, int col, uint64_t& visited) {
    // Sides in the order Left, Top, Right, each walked at once; Bottom last, as a loop.
    for (;;) {
        // Marks the cells of one colour that touch side by side, iced ones included, as one group.
        // The visited mask stops the walk at cells already seen, so rings of blocks end it and the
        // recursion cannot go deeper than the number of cells.
        const int i = Index(row, col);
        if (i < 0 || _cells[i].empty() || (visited >> i) & 1u) return;
        visited |= uint64_t{1} << i;
        _group[i] = static_cast<int8_t>(group);
        const CoreCell& b = _cells[i];
        int nextRow = -1, nextCol = -1;
        bool next = false;
        for (int side = 0; side < 4; ++side) {
            const int nr = row + kDRow[side], nc = col + kDCol[side];
            const int n = Index(nr, nc);
            if (n < 0) continue;
            const CoreCell& nb = _cells[n];
            if (nb.kind != Kind::Normal || nb.color != b.color) continue;
            // A link is noted on one of its two cells only: if the neighbour already points here,
            // nothing is added. Two cells of the same big block share an anchor and get no link
            // between them.
            if (!((_links[n] >> Opposite(side)) & 1u)) {
                const int bl = b.role == Role::None ? -1 : b.anchor;
                const int nl = nb.role == Role::None ? -1 : nb.anchor;
                if (bl == -1 || bl != nl) _links[i] |= static_cast<uint8_t>(1u << side);
            }
            if (side == 3) {
                nextRow = nr;
                nextCol = nc;
                next = true;
            } else {
                LinkWalk(group, nr, nc, visited);
            }
        }
        if (!next) return;
        row = nextRow;
        col = nextCol;
    }
}

// Rebuilds groups, links and counts from nothing, so it has to run after the last change to the
// cells. Only a big normal block starts a group; small blocks not connected to one keep group -1.
// As each group contains a big block of four cells, 64 cells hold at most 16 groups.
void BoardCore::LinkGroups() {
    _group.fill(-1);
    _links.fill(0);
    _groupCount = 0;
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kCols; ++col) {
            const int i = Index(row, col);
            const CoreCell& c = _cells[i];
            if (c.kind != Kind::Normal || !c.big()) continue;
            if (_group[i] >= 0) {
                // Another anchor of a group already walked: the walk adds no link.
                continue;
            }
            const int g = _groupCount++;
            uint64_t visited = 0;
            LinkWalk(g, row, col, visited);
            Group& stats = _groups[g];
            stats = Group{};
            // left &= left - 1 drops the lowest set bit, so each cell of the group is visited
            // once. A big block counts through its lower left cell and not four times.
            for (uint64_t left = visited; left != 0; left &= left - 1) {
                const CoreCell& m = _cells[std::countr_zero(left)];
                if (m.covered()) continue;
                if (m.big())
                    stats.bigCount += 1;
                else
                    stats.smallCount += 1;
                stats.hearts = static_cast<uint16_t>(stats.hearts + m.hearts);
            }
        }
}

// The number of big blocks counts twice, as a factor and in the sum. Take 2 big and 3 small
// blocks, block scores of 10 and 5, a combo counter of 1 and a multiplier of 1.5: 2 * (20 + 15) *
// 2 * 1.5 = 210. The combo is taken one higher here because Tap asks for the score before it
// raises the counter.
int BoardCore::GroupScore(int group) const {
    const Group& g = _groups[group];
    const int combo = _counters.combo < INT_MAX ? _counters.combo + 1 : INT_MAX;
    // In double and capped: combo and multiplier grow without bound in a long game.
    const double raw =
        double(g.bigCount) *
        (double(g.bigCount) * _tuning.scoreBigBlock + double(g.smallCount) * _tuning.scoreLinkBlock) *
        double(combo);
    const double scaled = double(static_cast<float>(raw) * multiplier()) + 0.5;
    // The negated test also turns a result that is not a number into 0.
    if (!(scaled > 0.0)) return 0;
    return scaled >= double(kMaxTapScore) ? kMaxTapScore : static_cast<int>(scaled);
}

// ---------------------------------------------------------------- what a tap would do

bool BoardCore::CanTap(int index) const {
    // A big block is tapped through its lower left cell, an iced block not until its ice is gone,
    // and nothing once the plays are out. Tap, TapScore and TapHearts share this test, so the
    // previews agree with what a tap accepts.
    if (index < 0 || index >= kCells || playsOut()) return false;
    const CoreCell& c = _cells[index];
    return !c.empty() && !c.covered() && c.ice <= 0;
}

int BoardCore::TapScore(int index) const {
    if (!CanTap(index)) return 0;
    const CoreCell& c = _cells[index];
    if (!c.big()) return 0;
    if (c.kind == Kind::Star) return std::max(_tuning.scoreBigStar, 0);
    return _group[index] >= 0 ? GroupScore(_group[index]) : 0;
}

int BoardCore::TapHearts(int index) const {
    if (!CanTap(index)) return 0;
    const CoreCell& c = _cells[index];
    if (!c.big() || c.kind != Kind::Normal || _group[index] < 0) return 0;
    return _groups[_group[index]].hearts;
}

void BoardCore::LegalTaps(std::vector<int>& out) const {
    out.clear();
    for (int i = 0; i < kCells; ++i)
        if (CanTap(i)) out.push_back(i);
}

// ---------------------------------------------------------------- counters

void BoardCore::AddPlays(int plays) {
    if (plays <= 0) return;
    // Comparing with the room left avoids an overflow in the sum. A grant above the cap makes that
    // room negative, which also ends at kMaxPlays.
    _counters.plays = _counters.plays > kMaxPlays - plays ? kMaxPlays : _counters.plays + plays;
}

void BoardCore::AddScore(int score) {
    if (score <= 0) return;
    // A score never wraps round, whatever the tuning.
    _counters.score = _counters.score > INT_MAX - score ? INT_MAX : _counters.score + score;
}

// ---------------------------------------------------------------- operations

BoardResult BoardCore::Tap(int index) {
    BoardResult out;
    Tap(index, out);
    return out;
}

// Carries out a tap in one of four ways: big star, small star, big block with its group, or small
// block. Only the small block costs a play and resets the combo. A refused tap leaves the cells,
// the counters and the random stream alone.
void BoardCore::Tap(int index, BoardResult& out) {
    out.Clear();
    if (!CanTap(index)) return;
    out.accepted = true;
    const CoreCell c = _cells[index];
    auto countTap = [this] {
        if (_counters.countedTaps < kMaxCountedTaps) _counters.countedTaps += 1;
    };

    if (c.kind == Kind::Star && c.big()) {
        // A big star clears the whole board, ice and all, for its fixed score.
        const int score = std::max(_tuning.scoreBigStar, 0);
        BoardEvent e;
        e.type = BoardEvent::Type::BigStarCleared;
        e.cell = static_cast<int8_t>(index);
        e.value = score;
        e.combo = _counters.combo;
        e.multiplier = multiplier();
        out.Add(e);
        AddScore(score);
        out.score = score;
        countTap();
        int order = 0;
        for (int i = 0; i < kCells; ++i)
            if (!_cells[i].empty()) RemoveBlock(i, _cells[i].big() ? -1 : order++, out);
        // The whole board is empty here, so Gravity would have nothing to move. The new blocks
        // merge in one scan and not landing by landing.
        Refill(out);
        MergeSquares(out);
        LinkGroups();
        return;
    }
    if (c.kind == Kind::Star) {
        // A small star turns in place: no play, no score, the combo stays.
        RemoveBlock(index, -1, out);
        // The cell is filled again at once, so nothing above it can fall and no Settle is needed.
        // StarColor still reads the links of the last LinkGroups, which is why the tables are
        // rebuilt only at the end.
        TurnStar(index, out);
        MergeSquares(out);
        LinkGroups();
        return;
    }
    if (c.big()) {
        const int group = _group[index];
        // Read before the combo rises, since GroupScore adds the one itself: a first clear scores
        // with factor 1 and is then reported as combo 1. The group counts are also out of date
        // once ClearGroup has run.
        const int score = group >= 0 ? GroupScore(group) : 0;
        const int hearts = group >= 0 ? _groups[group].hearts : 0;
        if (_counters.combo < INT_MAX) _counters.combo += 1;
        BoardEvent e;
        e.type = BoardEvent::Type::GroupCleared;
        // The clear's sound is drawn from the rules' stream, as the board has
        // always drawn it: the blocks dealt after it depend on that draw.
        e.sound = static_cast<uint8_t>(_random.Range(1, 6));
        e.cell = static_cast<int8_t>(index);
        e.value = score;
        e.combo = _counters.combo;
        e.multiplier = multiplier();
        e.hearts = hearts;
        e.color = c.color;
        out.Add(e);
        AddScore(score);
        out.score = score;
        countTap();
        // The hearts' plays are the player's as the group clears.
        if (hearts > 0) {
            AddPlays(hearts);
            _counters.heartsGained =
                _counters.heartsGained > INT_MAX - hearts ? INT_MAX : _counters.heartsGained + hearts;
            out.heartsGained = hearts;
            BoardEvent p;
            p.type = BoardEvent::Type::PlaysGained;
            p.cell = static_cast<int8_t>(index);
            p.value = hearts;
            out.Add(p);
        }
        ClearGroup(group, score, out);
        Settle(out);
        return;
    }
    // A small block: one play, and the combo breaks.
    _counters.combo = 0;
    BoardEvent e;
    e.type = BoardEvent::Type::SmallCleared;
    e.cell = static_cast<int8_t>(index);
    e.color = c.color;
    out.Add(e);
    countTap();
    _counters.plays -= 1;
    out.spentPlay = true;
    if (_counters.plays <= 0) {
        _counters.plays = 0;
        out.playsOut = true;
        BoardEvent o;
        o.type = BoardEvent::Type::PlaysOut;
        out.Add(o);
    }
    RemoveBlock(index, -1, out);
    Settle(out);
}

// Iced members lose one layer of ice and stay on the board, so a cleared group can leave blocks
// behind. They have counted in the score like the others, but take no place in the removal order.
void BoardCore::ClearGroup(int group, int /*score*/, BoardResult& out) {
    if (group < 0) return;
    int order = 0;
    for (int i = 0; i < kCells; ++i) {
        if (_group[i] != group) continue;
        CoreCell& m = _cells[i];
        if (m.ice > 0) {
            m.ice -= 1;
            BoardEvent e;
            e.type = BoardEvent::Type::IceBroken;
            e.cell = static_cast<int8_t>(i);
            out.Add(e);
            continue;
        }
        // Big blocks go with their effect at once; the small ones one after another.
        RemoveBlock(i, m.big() ? -1 : order++, out);
    }
}

// ---------------------------------------------------------------- stars

uint8_t BoardCore::StarColor(int row, int col) {
    // Picks a colour in three stages, each returning as soon as it has one: a colour that
    // completes a square, one that joins a big or linked block, and the majority among the
    // neighbours. Empty cells and places off the board come in as null and offer nothing.
    auto cellAt = [this](int r, int c) -> const CoreCell* {
        const int i = Index(r, c);
        return i < 0 || _cells[i].empty() ? nullptr : &_cells[i];
    };
    auto coinFlip = [this] { return _random.Range(0, 2); };
    auto bigAble = [](const CoreCell* a, const CoreCell* b, const CoreCell* c) -> uint8_t {
        if (!a || !b || !c) return CoreCell::None;
        if (a->kind != Kind::Normal || b->kind != Kind::Normal || c->kind != Kind::Normal)
            return CoreCell::None;
        if (!IsPlainColor(a->color) || a->color != b->color || a->color != c->color) return CoreCell::None;
        return a->color;
    };
    // A small block passes only if its own link mask has a side set, as the last LinkGroups left
    // it.
    auto isBig = [this](const CoreCell* n) -> uint8_t {
        if (!n || n->kind != Kind::Normal || !IsPlainColor(n->color)) return CoreCell::None;
        if (n->role != Role::None) return n->color;
        return _links[n - _cells.data()] != 0 ? n->color : static_cast<uint8_t>(CoreCell::None);
    };

    // A square the new block completes.
    uint8_t color = bigAble(cellAt(row + 1, col - 1), cellAt(row + 1, col), cellAt(row, col - 1));
    const std::array<std::array<const CoreCell*, 3>, 3> squares{{
        {cellAt(row + 1, col), cellAt(row + 1, col + 1), cellAt(row, col + 1)},
        {cellAt(row, col - 1), cellAt(row - 1, col - 1), cellAt(row - 1, col)},
        {cellAt(row, col + 1), cellAt(row - 1, col), cellAt(row - 1, col + 1)},
    }};
    // Once a colour is set, each further square draws a flip, even if it then has nothing to
    // offer. Later offers win more often: with four squares on offer the last is taken half the
    // time, the third a quarter, and the first two an eighth each.
    for (const auto& sq : squares)
        if (color == CoreCell::None || coinFlip() == 0)
            if (uint8_t c = bigAble(sq[0], sq[1], sq[2]); c != CoreCell::None) color = c;
    if (color != CoreCell::None) return color;

    // A big or linked neighbour to join.
    color = isBig(cellAt(row + 1, col));
    for (const CoreCell* n : {cellAt(row - 1, col), cellAt(row, col + 1), cellAt(row, col - 1)})
        if (color == CoreCell::None || coinFlip() == 0)
            if (uint8_t c = isBig(n); c != CoreCell::None) color = c;
    if (color != CoreCell::None) return color;

    // The neighbours' majority.
    std::array<uint8_t, 4> collected{};
    int count = 0;
    for (const CoreCell* n :
         {cellAt(row, col + 1), cellAt(row, col - 1), cellAt(row + 1, col), cellAt(row - 1, col)})
        if (n && n->kind == Kind::Normal) collected[count++] = n->color;
    if (count == 0) return RandomColor(level());
    uint8_t chosen = CoreCell::None;
    for (uint8_t c : {CoreCell::Blue, CoreCell::Green, CoreCell::Red}) {
        const int n = static_cast<int>(std::count(collected.begin(), collected.begin() + count, c));
        // Two blue and two red neighbours both get past this, and a flip decides between them. One
        // blue, one green and one red do not, so one of the three is drawn at random below.
        if (n <= 1) continue;
        if (chosen == CoreCell::None)
            chosen = c;
        else if (coinFlip() == 0)
            chosen = c;
    }
    return chosen != CoreCell::None ? chosen : collected[_random.Range(0, count)];
}

// Fills a cell that RemoveBlock has already emptied. The record comes from RecordOfColor and not
// from the queue, so the upcoming blocks keep their places, though one of them may change if it
// points to the same record.
void BoardCore::TurnStar(int index, BoardResult& out) {
    const uint8_t color = StarColor(RowOf(index), ColOf(index));
    // The record taken keeps no ice and no hearts, for its later turns too.
    CoreRecord& r = RecordOfColor(color);
    r.ice = -1;
    r.hearts = 0;
    CoreCell& c = _cells[index];
    c = CoreCell{};
    // A new block takes the star's place.
    Enter(index);
    c.kind = r.kind;
    c.color = r.color;
    BoardEvent e;
    e.type = BoardEvent::Type::StarTurned;
    e.cell = static_cast<int8_t>(index);
    e.color = c.color;
    out.Add(e);
}

// ---------------------------------------------------------------- items, continue, extra plays

void BoardCore::UseItem(Item item, BoardResult& out) {
    // Each item works once, and none after the plays are out; the bit is set whatever the effect
    // achieves. Items cost no play and leave the combo alone. The cases that change cells end with
    // LinkGroups, and none needs Settle, since none leaves a new gap.
    out.Clear();
    if (ItemUsed(item) || playsOut()) return;
    out.accepted = true;
    _counters.itemsUsed |= static_cast<uint8_t>(1u << static_cast<int>(item));
    switch (item) {
        case Item::HeartPlus: {
            const int plays = std::max(_tuning.itemHeartPlusPlayCount, 0);
            AddPlays(plays);
            BoardEvent e;
            e.type = BoardEvent::Type::PlaysGained;
            e.value = plays;
            out.Add(e);
            return;
        }
        case Item::BreakLock:
            for (int i = 0; i < kCells; ++i)
                if (_cells[i].ice > 0) {
                    _cells[i].ice -= 1;
                    BoardEvent e;
                    e.type = BoardEvent::Type::IceBroken;
                    e.cell = static_cast<int8_t>(i);
                    out.Add(e);
                }
            MergeSquares(out);
            LinkGroups();
            return;
        case Item::MakeBigBlock:
            MakeBigBlocks(out);
            LinkGroups();
            return;
        case Item::Refresh:
            for (int i = 0; i < kCells; ++i)
                if (!_cells[i].empty()) RemoveBlock(i, 0, out);
            Refill(out);
            MergeSquares(out);
            LinkGroups();
            return;
    }
}

// Gives random squares of small blocks one colour and lets them merge. Each attempt draws a cell
// and looks for a square around it that has no gap and no part of a big block. Iced blocks and
// stars are taken too and become normal blocks without ice.
void BoardCore::MakeBigBlocks(BoardResult& out) {
    // Attempts are counted over all the blocks to make and not for each one. With a limit of 100
    // and 3 blocks, attempts 1 to 100 draw a cell; from the 101st on, each block still due is
    // given up after a plain merge.
    int attempts = 0;
    auto freeCell = [this](int r, int c) {
        const int i = Index(r, c);
        return i >= 0 && !_cells[i].empty() && _cells[i].role == Role::None;
    };
    for (int m = 0; m < _tuning.itemMakeBigBlockCount; ++m) {
        for (;;) {
            attempts += 1;
            if (attempts > _tuning.itemMakeBigBlockCheckLimit) {
                MergeSquares(out);
                break;
            }
            const int row = _random.Range(0, kRows);
            const int col = _random.Range(0, kCols);
            if (!freeCell(row, col)) continue;
            const int squares[4][3][2] = {
                {{row, col - 1}, {row + 1, col - 1}, {row + 1, col}},
                {{row + 1, col}, {row + 1, col + 1}, {row, col + 1}},
                {{row - 1, col}, {row - 1, col - 1}, {row, col - 1}},
                {{row, col + 1}, {row - 1, col + 1}, {row - 1, col}},
            };
            const int(*found)[2] = nullptr;
            for (const auto& sq : squares)
                if (freeCell(sq[0][0], sq[0][1]) && freeCell(sq[1][0], sq[1][1]) &&
                    freeCell(sq[2][0], sq[2][1])) {
                    found = sq;
                    break;
                }
            if (!found) continue;
            CoreCell& b = _cells[Index(row, col)];
            // The drawn cell gives its colour to all four. A star has no block colour to give, so
            // one is drawn for it.
            if (b.color == CoreCell::StarColor) b.color = RandomColor(level());
            const int four[4] = {Index(row, col), Index(found[0][0], found[0][1]),
                                 Index(found[1][0], found[1][1]), Index(found[2][0], found[2][1])};
            for (int i : four) {
                CoreCell& x = _cells[i];
                x.color = b.color;
                x.ice = -1;
                x.kind = Kind::Normal;
                BoardEvent e;
                e.type = BoardEvent::Type::Recoloured;
                e.cell = static_cast<int8_t>(i);
                e.color = b.color;
                out.Add(e);
            }
            // Merged inside the loop, so that freeCell refuses the merged cells for the next
            // block. The scan covers the whole board and may join some of the four with neighbours
            // that now match instead.
            MergeSquares(out);
            break;
        }
    }
}

// Needs both: the plays are out and a continue is left. The count is therefore set and not added
// to; the board and the score stay as they are.
void BoardCore::Continue(BoardResult& out) {
    out.Clear();
    if (!playsOut() || !ContinueLeft()) return;
    out.accepted = true;
    _counters.continuesUsed += 1;
    _counters.plays = std::clamp(_tuning.continuePlayCount, 0, kMaxPlays);
    BoardEvent e;
    e.type = BoardEvent::Type::PlaysGained;
    e.value = _counters.plays;
    out.Add(e);
}

// Unlike UseItem, this also works when the plays are out. The event reports the plays granted,
// even if AddPlays stops at the cap.
void BoardCore::GrantPlays(int plays, BoardResult& out) {
    out.Clear();
    if (plays <= 0) return;
    out.accepted = true;
    AddPlays(plays);
    BoardEvent e;
    e.type = BoardEvent::Type::PlaysGained;
    e.value = plays;
    out.Add(e);
}

// ---------------------------------------------------------------- checks and JSON

bool BoardCore::Check(std::string& error) const {
    // Tests the rules the other methods depend on and stops at the first one broken. The returns
    // use the comma operator: the message goes into error, and the value returned is false.
    for (int i = 0; i < kCells; ++i) {
        const CoreCell& c = _cells[i];
        const std::string where = "cell " + std::to_string(i) + ": ";
        if (c.kind == Kind::Empty) {
            if (!(c == CoreCell{}) || _entered[i] != 0)
                return error = where + "an empty cell carries a block", false;
            continue;
        }
        if (_entered[i] == 0 || _entered[i] >= _enteredCount)
            return error = where + "came onto the board at no time the board has counted", false;
        if (c.kind == Kind::Normal && !IsPlainColor(c.color)) return error = where + "no block colour", false;
        if (c.kind == Kind::Star && c.color != CoreCell::StarColor)
            return error = where + "a star of a colour", false;
        if (c.ice > 1 || c.ice < -1) return error = where + "ice out of range", false;
        // A record has at most one heart, so four merged blocks reach 4.
        if (c.hearts > 4) return error = where + "hearts out of range", false;
        if (static_cast<int>(c.role) > 4) return error = where + "no such big-block role", false;
        if (c.role == Role::None) {
            if (c.anchor != -1) return error = where + "names a big block it is not in", false;
            continue;
        }
        // A big block is checked from its lower left cell: each of the other three must have its
        // own role, name this cell as anchor and match it in kind and colour.
        if (c.role == Role::LeftBottom) {
            if (c.anchor != i) return error = where + "a big block's anchor names another cell", false;
            const int row = RowOf(i), col = ColOf(i);
            if (row + 1 >= kRows || col + 1 >= kCols)
                return error = where + "a big block past the edge", false;
            const std::pair<int, Role> parts[3] = {{Index(row, col + 1), Role::RightBottom},
                                                   {Index(row + 1, col), Role::LeftTop},
                                                   {Index(row + 1, col + 1), Role::RightTop}};
            for (const auto& [p, role] : parts) {
                const CoreCell& q = _cells[p];
                if (q.role != role || q.anchor != i || q.kind != c.kind || q.color != c.color || q.ice > 0)
                    return error = where + "a big block whose square is not whole", false;
            }
            if (c.ice > 0) return error = where + "an iced big block", false;
            continue;
        }
        // The range is tested first, since the anchor is then used as an index.
        if (c.anchor < 0 || c.anchor >= kCells || _cells[c.anchor].role != Role::LeftBottom)
            return error = where + "a covered cell without its anchor", false;
    }
    if (_gen.queue.size() != static_cast<size_t>(kQueueLength))
        return error = "the queue is not 8 long", false;
    for (int l = 0; l < CoreTuning::kLevels; ++l)
        if (static_cast<int>(_gen.pools[l].size()) < CoreTuning::kMinPoolSize || _gen.pools[l].size() > 10000)
            return error = "pool " + std::to_string(l + 1) + " has a wrong size", false;
    for (const auto& [level, position] : _gen.queue)
        if (level < 1 || level > CoreTuning::kLevels || position >= _gen.pools[level - 1].size())
            return error = "a queue entry outside the pools", false;
    for (const auto& pool : _gen.pools)
        for (const CoreRecord& r : pool)
            if ((r.kind == Kind::Normal && !IsPlainColor(r.color)) ||
                (r.kind == Kind::Star && r.color != CoreCell::StarColor) || r.kind == Kind::Empty ||
                r.ice > 1 || r.ice < -1 || r.hearts > 1)
                return error = "a pool record out of range", false;
    const auto& k = _gen.colors;
    if (!IsPlainColor(k[0]) || !IsPlainColor(k[1]) || !IsPlainColor(k[2]) || k[0] == k[1] || k[0] == k[2] ||
        k[1] == k[2])
        return error = "the colour slots are not the three colours", false;
    if (_gen.prevLevel < 1 || _gen.prevLevel > CoreTuning::kLevels)
        return error = "level out of range", false;
    // Not compared with the size of a pool: the cursor may come from a larger pool of another
    // level, and its users wrap it after adding 1. That step also makes -1 a valid value.
    if (_gen.curIndex < -1 || _gen.curIndex >= 10000) return error = "generator cursor out of range", false;
    const CoreCounters& c = _counters;
    if (c.score < 0 || c.combo < 0 || c.plays < 0 || c.plays > kMaxPlays || c.countedTaps < 0 ||
        c.countedTaps > kMaxCountedTaps || c.continuesUsed < 0 ||
        c.continuesUsed > std::max(_tuning.continueCount, 0) || c.heartsGained < 0 || c.itemsUsed > 15)
        return error = "a counter out of range", false;
    const auto s = _random.State();
    if ((s[0] | s[1] | s[2] | s[3]) == 0) return error = "the random state is zero", false;
    return true;
}

// Writes cells, records and queue entries as plain lists that FromJson reads by position: six,
// four and two numbers. Groups and links are left out because LinkGroups rebuilds them. The tuning
// goes in as a hash alone, which FromJson does not read. The pools are written in full, since star
// turns change them during play.
nlohmann::json BoardCore::ToJson() const {
    using nlohmann::json;
    json cells = json::array();
    for (const CoreCell& c : _cells)
        cells.push_back(
            {static_cast<int>(c.kind), c.color, c.ice, c.hearts, static_cast<int>(c.role), c.anchor});
    json pools = json::array();
    for (const auto& pool : _gen.pools) {
        json p = json::array();
        for (const CoreRecord& r : pool) p.push_back({static_cast<int>(r.kind), r.color, r.ice, r.hearts});
        pools.push_back(std::move(p));
    }
    json queue = json::array();
    for (const auto& [level, position] : _gen.queue) queue.push_back({level, position});
    const auto s = _random.State();
    json entered = json::array();
    for (uint32_t e : _entered) entered.push_back(e);
    return {{"version", kJsonVersion},
            {"tuning", _tuning.Hash()},
            {"cells", std::move(cells)},
            {"entered", std::move(entered)},
            {"enteredCount", _enteredCount},
            {"generator",
             {{"colors", {_gen.colors[0], _gen.colors[1], _gen.colors[2]}},
              {"curIndex", _gen.curIndex},
              {"prevLevel", _gen.prevLevel},
              {"pools", std::move(pools)},
              {"queue", std::move(queue)}}},
            {"counters",
             {{"score", _counters.score},
              {"combo", _counters.combo},
              {"plays", _counters.plays},
              {"countedTaps", _counters.countedTaps},
              {"continuesUsed", _counters.continuesUsed},
              {"heartsGained", _counters.heartsGained},
              {"itemsUsed", _counters.itemsUsed}}},
            {"random", {s[0], s[1], s[2], s[3]}}};
}

namespace {
// Reads an integer in [lo, hi]; false for anything else. 64 bits wide on every
// platform: a random state word does not fit a 32-bit long (wasm32).
bool IntIn(const nlohmann::json& v, long long lo, long long hi, long long& out) {
    if (!v.is_number_integer()) return false;
    const long long x = v.get<long long>();
    if (x < lo || x > hi) return false;
    out = x;
    return true;
}
}  // namespace

// Builds the board in v and moves it to out only after the last test, so on failure out is as it
// was and error tells why. The range tests here let the values fit their casts; rules between
// fields, such as a whole big block or a queue entry inside its pool, are left to Check.
bool BoardCore::FromJson(const nlohmann::json& d, BoardCore& out, std::string& error) {
    // `out` keeps its tuning: a saved board plays on with the tuning of the game that reads it.
    BoardCore v;
    v._tuning = out._tuning;
    long long x = 0;
    auto fail = [&error](const std::string& why) {
        error = why;
        return false;
    };
    if (!d.is_object() || !d.contains("version") || !IntIn(d["version"], kJsonVersion, kJsonVersion, x))
        return fail("not a board of version " + std::to_string(kJsonVersion));
    const nlohmann::json* cells = d.contains("cells") ? &d["cells"] : nullptr;
    if (!cells || !cells->is_array() || cells->size() != static_cast<size_t>(kCells))
        return fail("no 64 cells");
    for (int i = 0; i < kCells; ++i) {
        const nlohmann::json& c = (*cells)[i];
        long long f[6];
        const long long lo[6] = {0, 0, -1, 0, 0, -1}, hi[6] = {2, 5, 1, 4, 4, kCells - 1};
        if (!c.is_array() || c.size() != 6) return fail("cell " + std::to_string(i) + " is not a cell");
        for (int k = 0; k < 6; ++k)
            if (!IntIn(c[k], lo[k], hi[k], f[k])) return fail("cell " + std::to_string(i) + " out of range");
        v._cells[i] = {static_cast<Kind>(f[0]),    static_cast<uint8_t>(f[1]), static_cast<int8_t>(f[2]),
                       static_cast<uint8_t>(f[3]), static_cast<Role>(f[4]),    static_cast<int8_t>(f[5])};
    }
    if (!d.contains("generator") || !d["generator"].is_object()) return fail("no generator");
    const nlohmann::json& g = d["generator"];
    if (!g.contains("colors") || !g["colors"].is_array() || g["colors"].size() != 3)
        return fail("no colour slots");
    for (int k = 0; k < 3; ++k) {
        if (!IntIn(g["colors"][k], 1, 3, x)) return fail("a colour slot out of range");
        v._gen.colors[k] = static_cast<uint8_t>(x);
    }
    if (!g.contains("curIndex") || !IntIn(g["curIndex"], -1, 9999, x)) return fail("no generator cursor");
    v._gen.curIndex = static_cast<int>(x);
    if (!g.contains("prevLevel") || !IntIn(g["prevLevel"], 1, CoreTuning::kLevels, x))
        return fail("no level");
    v._gen.prevLevel = static_cast<int>(x);
    if (!g.contains("pools") || !g["pools"].is_array() || g["pools"].size() != CoreTuning::kLevels)
        return fail("not one pool per level");
    for (int l = 0; l < CoreTuning::kLevels; ++l) {
        const nlohmann::json& p = g["pools"][l];
        if (!p.is_array() || p.size() > 10000) return fail("a pool is not a list");
        auto& pool = v._gen.pools[l];
        pool.resize(p.size());
        for (size_t k = 0; k < p.size(); ++k) {
            long long f[4];
            const long long lo[4] = {1, 1, -1, 0}, hi[4] = {2, 5, 1, 1};
            if (!p[k].is_array() || p[k].size() != 4) return fail("a pool record is not a record");
            for (int j = 0; j < 4; ++j)
                if (!IntIn(p[k][j], lo[j], hi[j], f[j])) return fail("a pool record out of range");
            pool[k] = {static_cast<Kind>(f[0]), static_cast<uint8_t>(f[1]), static_cast<int8_t>(f[2]),
                       static_cast<uint8_t>(f[3])};
        }
    }
    if (!g.contains("queue") || !g["queue"].is_array() ||
        g["queue"].size() != static_cast<size_t>(kQueueLength))
        return fail("the queue is not 8 long");
    for (const nlohmann::json& q : g["queue"]) {
        long long level = 0, position = 0;
        if (!q.is_array() || q.size() != 2 || !IntIn(q[0], 1, CoreTuning::kLevels, level) ||
            !IntIn(q[1], 0, 9999, position))
            return fail("a queue entry out of range");
        v._gen.queue.emplace_back(static_cast<uint8_t>(level), static_cast<uint16_t>(position));
    }
    if (!d.contains("counters") || !d["counters"].is_object()) return fail("no counters");
    const nlohmann::json& c = d["counters"];
    auto counter = [&](const char* key, long long hi, int& field) {
        if (!c.contains(key) || !IntIn(c[key], 0, hi, x)) return false;
        field = static_cast<int>(x);
        return true;
    };
    // Read through an int, as counter takes one; 15 is all four item bits set. The limit for
    // continuesUsed is loose here, and Check holds it to the tuning's count.
    int items = 0;
    if (!counter("score", INT_MAX, v._counters.score) || !counter("combo", INT_MAX, v._counters.combo) ||
        !counter("plays", kMaxPlays, v._counters.plays) ||
        !counter("countedTaps", kMaxCountedTaps, v._counters.countedTaps) ||
        !counter("continuesUsed", 1000000, v._counters.continuesUsed) ||
        !counter("heartsGained", INT_MAX, v._counters.heartsGained) || !counter("itemsUsed", 15, items))
        return fail("a counter is missing or out of range");
    v._counters.itemsUsed = static_cast<uint8_t>(items);
    if (!d.contains("random") || !d["random"].is_array() || d["random"].size() != 4)
        return fail("no random state");
    std::array<uint32_t, 4> s{};
    for (int k = 0; k < 4; ++k) {
        if (!IntIn(d["random"][k], 0, 0xFFFFFFFFll, x)) return fail("random state out of range");
        s[k] = static_cast<uint32_t>(x);
    }
    if (!v._random.SetState(s)) return fail("the random state is zero");
    // When the blocks came onto the board; a document without it (written
    // before it was kept) takes the order a first fill deals them in.
    if (d.contains("entered") || d.contains("enteredCount")) {
        // One of the two keys without the other is refused, since Enter needs the count to go on
        // numbering after the stored entries.
        const nlohmann::json* e = d.contains("entered") ? &d["entered"] : nullptr;
        if (!e || !e->is_array() || e->size() != static_cast<size_t>(kCells) || !d.contains("enteredCount") ||
            !IntIn(d["enteredCount"], 1, 0xFFFFFFFFll, x))
            return fail("no order in which the blocks came onto the board");
        v._enteredCount = static_cast<uint32_t>(x);
        for (int i = 0; i < kCells; ++i) {
            long long when = 0;
            if (!IntIn((*e)[i], 0, 0xFFFFFFFFll, when))
                return fail("cell " + std::to_string(i) + " came in when?");
            v._entered[i] = static_cast<uint32_t>(when);
        }
    } else {
        v.DefaultEntries();
    }
    // Runs before LinkGroups, so that groups are built only from whole big blocks.
    if (!v.Check(error)) return false;
    v.LinkGroups();
    out = std::move(v);
    return true;
}
