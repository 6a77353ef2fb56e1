/*
 * Plays one game on the engine and on a BoardCore value side by side and reports the first point
 * where they part. The engine game asks a wrapper for its taps; the wrapper first repeats on the
 * value what the engine did unasked, compares the two, and only then lets the real player choose.
 * A tap is made on the value at once but its outcome is compared at the next request, and Finish
 * checks the final counters after the last one. All findings go into one report shared by
 * reference.
 */
#include "tools/quadrop-sim/Lockstep.h"

#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "board/Block.h"
#include "board/BoardManager.h"
#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "engine/Engine.h"
#include "game/GameItem.h"
#include "tools/quadrop-sim/CoreSimGame.h"
#include "tools/quadrop-sim/Player.h"
#include "tools/quadrop-sim/SimBoard.h"
#include "tools/quadrop-sim/SimGame.h"

namespace {

// An ice count of 0 and one of -1 both mean no ice, so they are made equal before cells are
// compared.
CoreCell Normalised(CoreCell c) {
    if (c.ice <= 0) c.ice = -1;
    return c;
}

CoreRecord RecordOf(const BlockData& d) {
    CoreRecord r;
    r.kind = d._type == BlockData::Type::Star ? CoreCell::Kind::Star : CoreCell::Kind::Normal;
    r.color = static_cast<uint8_t>(d._color);
    r.ice = static_cast<int8_t>(d._iceBlockCount > 0 ? d._iceBlockCount : -1);
    r.hearts = static_cast<uint8_t>(std::max(0, d._heartCount));
    return r;
}

// Always three characters, which keeps the columns of a picture in line: kind or colour, then big
// or covered, then ice or hearts. A big green cell with 2 hearts reads "gA2" and a covered red one
// with ice "rci". Ice hides the hearts, and more than 9 hearts show as 9.
std::string CellText(const CoreCell& c) {
    if (c.empty()) return " . ";
    std::string s;
    s += c.kind == CoreCell::Kind::Star ? 's'
         : c.color == CoreCell::Blue    ? 'b'
         : c.color == CoreCell::Green   ? 'g'
                                        : 'r';
    s += c.big() ? 'A' : c.covered() ? 'c' : ' ';
    s += c.ice > 0 ? 'i' : c.hearts > 0 ? static_cast<char>('0' + std::min<int>(c.hearts, 9)) : ' ';
    return s;
}

// Goes through a fresh cell so that queue records use the same letters as the board.
std::string RecordText(const CoreRecord& r) {
    CoreCell c;
    c.kind = r.kind;
    c.color = r.color;
    c.ice = r.ice;
    c.hearts = r.hearts;
    return CellText(c);
}

// The player of the engine game, who makes every action on the value too and compares before each tap.
class LockstepPlayer : public Player {
  public:
    LockstepPlayer(Player& inner, const GameFactor& factor, unsigned seed, const SimSettings& settings,
                   LockstepReport& report)
        : _inner(inner), _factor(factor), _settings(settings), _report(report) {
        const CoreTuning tuning = CoreSimGame::TuningOf(factor);
        // The same tuning and seed as the engine game, so both sides should deal the same first
        // fill. The action name set next labels a difference found before any tap was made.
        _value = BoardCore(tuning, seed);
        _action = "first fill";
    }
    const char* Name() const override { return _inner.Name(); }
    // The value was already dealt in the constructor and is not dealt again here, so one wrapper
    // serves one game.
    void Reset(unsigned seed) override { _inner.Reset(seed); }

    // The order matters: without CatchUp first, an item or a continue the engine made on its own
    // would be reported as a difference. The inner player is asked only while both sides agree,
    // and it sees the engine's board.
    int ChooseTap(SimBoard& view) override {
        BoardManager* board = view.board();
        InGameData* data = view.data();
        // A view without an engine board and its data leaves nothing to compare.
        if (!board || !data) return -1;
        CatchUp(*board, *data);
        if (!Compare(*board, *data)) return -1;
        const int index = _inner.ChooseTap(view);
        if (index < 0) return index;
        std::ostringstream name;
        const SimBoard::Kind kind = view.KindOf(index);
        name << "tap " << index << " (row " << BoardCore::RowOf(index) << " col " << BoardCore::ColOf(index)
             << ", "
             << (kind == SimBoard::Kind::Big       ? "big"
                 : kind == SimBoard::Kind::BigStar ? "big star"
                 : kind == SimBoard::Kind::Star    ? "star"
                                                   : "small")
             << ")";
        // Named before the tap is made, so that a difference found at the next request is put down
        // to this tap.
        Act(name.str());
        _value.Tap(index, _result);
        return index;
    }

    // After the engine game: its last tap may have ended it; the counters must still agree.
    void Finish(const GameResult& r) {
        _report.engineScore = r.score;
        _report.valueScore = _value.counters().score;
        // The scores above are kept in either case, but once the two have parted, later
        // differences would only overwrite the first one.
        if (_report.parted >= 0) return;
        std::ostringstream what;
        if (r.score != _value.counters().score)
            what << "score: engine " << r.score << ", value " << _value.counters().score << "\n";
        if (r.counted != _value.counters().countedTaps)
            what << "taps: engine " << r.counted << ", value " << _value.counters().countedTaps << "\n";
        if (r.continuesUsed != _value.counters().continuesUsed)
            what << "continues: engine " << r.continuesUsed << ", value " << _value.counters().continuesUsed
                 << "\n";
        if (!what.str().empty()) Part(what.str(), "");
    }

  private:
    // Called before each change to the value after the first fill, which keeps the count and the
    // name in step with what was last done.
    void Act(const std::string& name) {
        _report.actions += 1;
        _action = name;
    }

    void Part(const std::string& what, const std::string& pictures) {
        // The count of actions made so far: a difference found after the third action gives 3. A
        // value of 0 or more is also what Finish takes as already parted.
        _report.parted = _report.actions;
        _report.action = _action;
        _report.what = what;
        _report.pictures = pictures;
    }

    // What the engine game did without asking the player: the special chance,
    // the items (in the order the simulator uses them) and a continue.
    void CatchUp(const BoardManager&, InGameData& data) {
        // Looked at once, at the first request. Later on, extra plays on the engine's side must
        // show up as a difference and not be granted away.
        if (!_chanceChecked) {
            // The first settle's offer to a player past the first games: the game draws it from
            // the effects' stream, so the value takes the extra plays the engine game was given.
            _chanceChecked = true;
            if (_settings.offers && data._playCount > _value.counters().plays) {
                Act("special chance");
                // Grants just the gap: with 25 plays in the engine and 20 on the value, the value
                // gets 5.
                _value.GrantPlays(data._playCount - _value.counters().plays, _result);
            }
        }
        // The engine's counter being ahead is the sign that it continued since the last request.
        if (data._accumContinueCount > _value.counters().continuesUsed) {
            Act("continue");
            _value.Continue(_result);
        }
        using eItem = PlayerProfile::eItem;
        const std::pair<eItem, BoardCore::Item> items[] = {
            {eItem::Refresh, BoardCore::Item::Refresh},
            {eItem::MakeBigBlock, BoardCore::Item::MakeBigBlock},
            {eItem::BreakLock, BoardCore::Item::BreakLock}};
        for (const auto& [item, coreItem] : items)
            if (GameItem::IsUsed(data, item) && !_value.ItemUsed(coreItem)) {
                Act(std::string("item ") + GameItem::ButtonName(item));
                _value.UseItem(coreItem, _result);
            }
    }

    bool Compare(const BoardManager& board, const InGameData& data) {
        const std::string what = Lockstep::Differences(board, data, _value);
        if (what.empty()) return true;
        std::ostringstream pictures;
        std::istringstream engine(Lockstep::Picture(Lockstep::CellsOf(board)));
        std::istringstream value(Lockstep::Picture(_value.cells()));
        pictures << "engine                     value\n";
        // Both pictures have one line per row in the same order, so reading them in pairs loses
        // none.
        for (std::string a, b; std::getline(engine, a) && std::getline(value, b);)
            pictures << a << "   " << b << "\n";
        // What the value did in the action, falls and merges in its order.
        pictures << "value's falls (from>to rows), refills (cell rows) and merges (anchor@landing):";
        // _result holds only the value's latest action, so this traces the step that led to the
        // difference. " F12>10" is a fall from cell 12 to cell 10, and " R12/3" a refill of cell
        // 12 that fell 3 rows.
        for (const BoardEvent& e : _result.events) {
            if (e.type == BoardEvent::Type::Fell)
                pictures << " F" << int(e.cell) << ">" << int(e.to);
            else if (e.type == BoardEvent::Type::Refilled)
                pictures << " R" << int(e.cell) << "/" << e.order - BoardCore::RowOf(e.cell);
            else if (e.type == BoardEvent::Type::Merged)
                pictures << " M" << int(e.cell) << "@" << int(e.to);
        }
        pictures << "\n";
        Part(what, pictures.str());
        return false;
    }

    Player& _inner;
    const GameFactor& _factor;
    SimSettings _settings;
    // Owned by the caller of the constructor and must outlive this player.
    LockstepReport& _report;
    BoardCore _value;
    BoardResult _result;
    std::string _action;
    bool _chanceChecked = false;
};

}  // namespace

// Rebuilds the engine's blocks in the form the value uses, index for index, so the two can be
// compared cell by cell. An index without a block keeps the default cell.
std::array<CoreCell, BoardCore::kCells> Lockstep::CellsOf(const BoardManager& board) {
    std::array<CoreCell, BoardCore::kCells> cells{};
    for (int i = 0; i < BoardCore::kCells; ++i) {
        const Block* b = board.FindBlock(i);
        if (!b) continue;
        const BlockData& d = b->_blockData;
        CoreCell& c = cells[i];
        c.kind = d._type == BlockData::Type::Star ? CoreCell::Kind::Star : CoreCell::Kind::Normal;
        c.color = static_cast<uint8_t>(d._color);
        c.ice = static_cast<int8_t>(d._iceBlockCount > 0 ? d._iceBlockCount : -1);
        c.hearts = static_cast<uint8_t>(std::max(0, d._heartCount));
        // The cast needs the link values of the engine's blocks to have the same numbers as
        // CoreCell::Role; changing the order of one alone would mislabel the parts of big blocks.
        c.role = static_cast<CoreCell::Role>(d._bigLink);
        // The anchor as the cell's role places it: the board leaves the index a
        // big block had before it fell in its cells' records.
        switch (c.role) {
            case CoreCell::Role::LeftBottom:
                c.anchor = static_cast<int8_t>(i);
                break;
            case CoreCell::Role::RightBottom:
                c.anchor = static_cast<int8_t>(i - BoardCore::kRows);
                break;
            case CoreCell::Role::LeftTop:
                c.anchor = static_cast<int8_t>(i - 1);
                break;
            case CoreCell::Role::RightTop:
                // Cells are numbered up each column, so one column left is kRows less and one row
                // down is 1 less. With 8 rows, a right top cell at 20 has its anchor at 20 - 8 - 1
                // = 11.
                c.anchor = static_cast<int8_t>(i - BoardCore::kRows - 1);
                break;
            case CoreCell::Role::None:
                c.anchor = -1;
                break;
        }
    }
    return cells;
}

// Returns one line for each sort of difference and an empty string when there is none, which
// Compare takes as agreement. Cells, queue, counters and random stream are all examined, so one
// report can show several effects of the same cause.
std::string Lockstep::Differences(const BoardManager& board, const InGameData& data, const BoardCore& value) {
    std::ostringstream out;
    const auto engineCells = CellsOf(board);
    std::vector<int> cells;
    for (int i = 0; i < BoardCore::kCells; ++i)
        if (!(Normalised(engineCells[i]) == Normalised(value.cell(i)))) cells.push_back(i);
    if (!cells.empty()) {
        out << "cells:";
        for (int i : cells)
            out << " " << i << " [" << CellText(engineCells[i]) << "|" << CellText(value.cell(i)) << "]";
        out << "\n";
    }
    // The queue can be read only from an engine board that holds a core value; otherwise this part
    // is skipped.
    if (board.hasValue()) {
        const auto engineQueue = board.core().Queue();
        const auto queue = value.Queue();
        if (engineQueue != queue) {
            std::string e, v;
            for (const CoreRecord& r : engineQueue) e += RecordText(r);
            for (const CoreRecord& r : queue) v += RecordText(r);
            out << "queue: engine [" << e << "], value [" << v << "]\n";
        }
    }
    const CoreCounters& c = value.counters();
    auto counter = [&out](const char* name, int engine, int v) {
        if (engine != v) out << name << ": engine " << engine << ", value " << v << "\n";
    };
    counter("score", data._score, c.score);
    counter("plays", data._playCount, c.plays);
    // The engine's accumulated count is matched with the taps the rules counted, not with every
    // tap the player made.
    counter("taps", data._accumPlayCount, c.countedTaps);
    counter("combo", data._combo, c.combo);
    counter("continues", data._accumContinueCount, c.continuesUsed);
    // Two boards can look alike after a different number of draws and part only at a later refill.
    // Comparing the stream's state shows this at the action that caused it.
    if (board.hasValue() && board.core().ToJson()["random"] != value.ToJson()["random"])
        out << "random stream: the rules have drawn other numbers\n";
    return out.str();
}

std::string Lockstep::Picture(const std::array<CoreCell, BoardCore::kCells>& cells) {
    std::string out;
    // Runs from the highest row down, so the text shows the board upright with row 0 at the
    // bottom.
    for (int row = BoardCore::kRows - 1; row >= 0; --row) {
        out += std::to_string(row) + " ";
        for (int col = 0; col < BoardCore::kCols; ++col) out += CellText(cells[BoardCore::Index(row, col)]);
        out += "\n";
    }
    return out;
}

// The wrapper takes the real player's place in the engine game and writes to the local report as
// it goes. Finish has to follow the game, since it needs the engine's final totals and is the only
// check on the last tap.
LockstepReport Lockstep::Play(SimGame& engine, unsigned seed, Player& player) {
    LockstepReport report;
    report.seed = seed;
    LockstepPlayer both(player, engine.factor(), seed, engine.settings(), report);
    const GameResult r = engine.Play(seed, both);
    both.Finish(r);
    return report;
}
