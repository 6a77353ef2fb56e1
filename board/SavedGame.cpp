#include "board/SavedGame.h"

#include <climits>

#include "board/core/BoardCore.h"
#include "board/core/Replay.h"

namespace {
using json = nlohmann::json;
using Type = BlockData::Type;
using Color = BlockData::Color;
using BigLink = BlockData::BigLink;

// The same bounds as the board value's own: plays, continues and the like;
// taps counted; a layer of ice at most; a heart per record, four on a big block.
constexpr int kMaxCount = SavedGame::kMaxPlays;
constexpr int kMaxCountedTaps = SavedGame::kMaxCountedTaps;
static_assert(kMaxCount == BoardCore::kMaxPlays && kMaxCountedTaps == BoardCore::kMaxCountedTaps);
constexpr int kMaxPool = 100000;
constexpr int kMaxIce = 1;
constexpr int kMaxCellHearts = 4;
constexpr int kMaxRecordHearts = 1;

bool IsPlainColor(Color c) {
    return c == Color::Blue || c == Color::Green || c == Color::Red;
}

// Reads values out of the document; the first failure names what was wrong.
class Reader {
  public:
    explicit Reader(std::string& error) : _error(error) {}

    bool Fail(const std::string& what) {
        if (_error.empty()) _error = what;
        return false;
    }
    bool Int(const json& object, const char* key, int64_t min, int64_t max, int& out,
             const std::string& where) {
        const auto it = object.find(key);
        if (it == object.end() || !it->is_number_integer())
            return Fail(where + key + " is missing or not a whole number");
        const int64_t v = it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(INT64_MAX)
                              ? INT64_MAX
                              : it->get<int64_t>();
        if (v < min || v > max)
            return Fail(where + key + " is " + std::to_string(v) + ", outside " + std::to_string(min) + ".." +
                        std::to_string(max));
        out = static_cast<int>(v);
        return true;
    }
    bool Bool(const json& object, const char* key, bool& out, const std::string& where) {
        const auto it = object.find(key);
        if (it == object.end() || !it->is_boolean())
            return Fail(where + key + " is missing or not true/false");
        out = it->get<bool>();
        return true;
    }
    // An integer element of an array.
    bool Element(const json& array, size_t i, int64_t min, int64_t max, int& out, const std::string& where) {
        if (i >= array.size() || !array[i].is_number_integer())
            return Fail(where + "[" + std::to_string(i) + "] is missing or not a whole number");
        const int64_t v = array[i].get<int64_t>();
        if (v < min || v > max) return Fail(where + "[" + std::to_string(i) + "] is out of range");
        out = static_cast<int>(v);
        return true;
    }
    const json* Object(const json& parent, const char* key) {
        const auto it = parent.find(key);
        if (it == parent.end() || !it->is_object()) {
            Fail(std::string(key) + " is missing");
            return nullptr;
        }
        return &*it;
    }
    const json* Array(const json& parent, const char* key) {
        const auto it = parent.find(key);
        if (it == parent.end() || !it->is_array()) {
            Fail(std::string(key) + " is missing or not a list");
            return nullptr;
        }
        return &*it;
    }

  private:
    std::string& _error;
};

bool BlockKind(Reader& r, Type type, Color color, const std::string& where) {
    if (type == Type::Normal && IsPlainColor(color)) return true;
    if (type == Type::Star && color == Color::Star) return true;
    return r.Fail(where + "has type " + std::to_string(int(type)) + " with colour " +
                  std::to_string(int(color)));
}

bool ReadCell(Reader& r, const json& j, int index, SavedGame::Cell& c) {
    const std::string where = "cell " + std::to_string(index) + ": ";
    if (j.is_null()) {
        c = SavedGame::Cell{};
        c.empty = true;
        return true;
    }
    if (!j.is_object()) return r.Fail(where + "is neither a block nor empty");
    int type = 0, color = 0, bigLink = 0;
    if (!r.Int(j, "type", 0, 255, type, where) || !r.Int(j, "color", 0, 5, color, where) ||
        !r.Bool(j, "isBig", c.isBig, where) || !r.Int(j, "bigLink", 0, 4, bigLink, where) ||
        !r.Int(j, "bigLinkIndex", -1, INT_MAX, c.bigLinkIndex, where) ||
        !r.Bool(j, "active", c.active, where) || !r.Int(j, "ice", -1, kMaxIce, c.ice, where) ||
        !r.Int(j, "hearts", 0, kMaxCellHearts, c.hearts, where))
        return false;
    c.type = static_cast<Type>(type);
    c.color = static_cast<Color>(color);
    c.bigLink = static_cast<BigLink>(bigLink);
    return BlockKind(r, c.type, c.color, where);
}

// Each big block is an anchor (lower left) and the three cells it covers;
// every other cell is a small block.
bool CheckBigBlocks(Reader& r, const SavedGame& g) {
    std::vector<bool> covered(g.cells.size(), false);
    for (int col = 0; col < g.cols; ++col)
        for (int row = 0; row < g.rows; ++row) {
            const SavedGame::Cell& a = g.cells[row + col * g.rows];
            if (a.empty || !a.isBig) continue;
            const std::string where =
                "big block at row " + std::to_string(row) + ", column " + std::to_string(col) + ": ";
            if (a.bigLink != BigLink::LeftBottom || !a.active || a.bigLinkIndex < 0 ||
                a.bigLinkIndex >= g.rows * g.cols || row + 1 >= g.rows || col + 1 >= g.cols)
                return r.Fail(where + "is no lower-left corner of a square on the board");
            if (a.ice > 0) return r.Fail(where + "is under ice");  // iced blocks join no square
            const struct {
                int row, col;
                BigLink role;
            } parts[] = {{row, col + 1, BigLink::RightBottom},
                         {row + 1, col, BigLink::LeftTop},
                         {row + 1, col + 1, BigLink::RightTop}};
            for (const auto& p : parts) {
                const int i = p.row + p.col * g.rows;
                const SavedGame::Cell& c = g.cells[i];
                if (c.empty || covered[i] || c.isBig || c.active || c.bigLink != p.role ||
                    c.bigLinkIndex != a.bigLinkIndex || c.type != a.type || c.color != a.color || c.ice > 0)
                    return r.Fail(where + "cell " + std::to_string(i) + " is not its part");
                covered[i] = true;
            }
        }
    for (size_t i = 0; i < g.cells.size(); ++i) {
        const SavedGame::Cell& c = g.cells[i];
        if (c.empty || c.isBig || covered[i]) continue;
        if (c.bigLink != BigLink::None || c.bigLinkIndex != -1 || !c.active)
            return r.Fail("cell " + std::to_string(i) + " is part of no big block but says it is");
    }
    return true;
}

// A save is written at rest: gravity has dropped every small block onto
// another or the floor, a big block stands while either column under it holds
// something, and the refill has brought every column up to its top row. An
// empty cell is left only under one half of a big block.
bool CheckAtRest(Reader& r, const SavedGame& g) {
    auto empty = [&g](int row, int col) { return g.cells[row + col * g.rows].empty; };
    bool any = false;
    for (const SavedGame::Cell& c : g.cells) any |= !c.empty;
    if (!any) return r.Fail("the board is empty");
    for (int col = 0; col < g.cols; ++col)
        if (empty(g.rows - 1, col))
            return r.Fail("column " + std::to_string(col) +
                          " is empty at the top: the board was not refilled");
    for (int col = 0; col < g.cols; ++col)
        for (int row = 1; row < g.rows; ++row) {
            const SavedGame::Cell& c = g.cells[row + col * g.rows];
            if (c.empty) continue;
            const std::string where = "row " + std::to_string(row) + ", column " + std::to_string(col);
            if (!c.isBig && c.bigLink == BigLink::None && empty(row - 1, col))
                return r.Fail("the block at " + where + " floats over an empty cell");
            if (c.isBig && empty(row - 1, col) && empty(row - 1, col + 1))
                return r.Fail("the big block at " + where + " floats over empty cells");
        }
    return true;
}

bool ReadGenerator(Reader& r, const json& j, int levels, SavedGame::Generator& g) {
    const std::string where = "generator: ";
    const json* colors = r.Array(j, "colors");
    if (!colors) return false;
    if (colors->size() != 3) return r.Fail(where + "colors needs three colours");
    for (size_t i = 0; i < 3; ++i) {
        int c = 0;
        if (!r.Element(*colors, i, 1, 3, c, where + "colors")) return false;
        g.colors[i] = static_cast<Color>(c);
    }
    if (g.colors[0] == g.colors[1] || g.colors[0] == g.colors[2] || g.colors[1] == g.colors[2])
        return r.Fail(where + "the three colours are not different");
    if (!r.Int(j, "curIndex", -1, kMaxPool, g.curIndex, where) ||
        !r.Int(j, "prevLevel", 1, levels, g.prevLevel, where) ||
        !r.Int(j, "spareCount", BoardCore::kQueueLength, BoardCore::kQueueLength, g.spareCount, where))
        return false;

    const json* pools = r.Array(j, "pools");
    if (!pools) return false;
    if (static_cast<int>(pools->size()) != levels)
        return r.Fail(where + "has " + std::to_string(pools->size()) + " pools, not " +
                      std::to_string(levels));
    g.pools.assign(pools->size(), {});
    for (size_t level = 0; level < pools->size(); ++level) {
        const json& pool = (*pools)[level];
        const std::string at = where + "pool " + std::to_string(level + 1);
        if (!pool.is_array() || pool.empty() || pool.size() > size_t(kMaxPool))
            return r.Fail(at + " is not a list of records");
        g.pools[level].resize(pool.size());
        for (size_t i = 0; i < pool.size(); ++i) {
            const json& rec = pool[i];
            const std::string ra = at + " record " + std::to_string(i);
            if (!rec.is_array() || rec.size() != 6) return r.Fail(ra + " is not six numbers");
            SavedGame::Record& out = g.pools[level][i];
            int type = 0, color = 0;
            if (!r.Element(rec, 0, 0, 1, type, ra) || !r.Element(rec, 1, 1, 5, color, ra) ||
                !r.Element(rec, 2, -1, kMaxIce, out.ice, ra) ||
                !r.Element(rec, 3, 0, kMaxRecordHearts, out.hearts, ra) ||
                !r.Element(rec, 4, -1, kMaxPool, out.index, ra) ||
                !r.Element(rec, 5, -1, kMaxPool, out.spareIndex, ra))
                return false;
            out.type = static_cast<Type>(type);
            out.color = static_cast<Color>(color);
            if (!BlockKind(r, out.type, out.color, ra + " ")) return false;
        }
    }

    const json* queue = r.Array(j, "queue");
    if (!queue) return false;
    if (static_cast<int>(queue->size()) != g.spareCount)
        return r.Fail(where + "the queue holds " + std::to_string(queue->size()) + " blocks, not " +
                      std::to_string(g.spareCount));
    g.queue.resize(queue->size());
    for (size_t i = 0; i < queue->size(); ++i) {
        const json& e = (*queue)[i];
        const std::string at = where + "queue " + std::to_string(i);
        if (!e.is_array() || e.size() != 2) return r.Fail(at + " is not a level and a position");
        SavedGame::QueueEntry& q = g.queue[i];
        if (!r.Element(e, 0, 1, levels, q.level, at)) return false;
        if (!r.Element(e, 1, 0, static_cast<int64_t>(g.pools[q.level - 1].size()) - 1, q.position, at))
            return false;
    }
    return true;
}

bool ReadCounters(Reader& r, const json& j, SavedGame::Counters& c) {
    const std::string where = "counters: ";
    return r.Int(j, "_playCount", 0, kMaxCount, c.playCount, where) &&
           r.Int(j, "_accumPlayCount", 0, kMaxCountedTaps, c.accumPlayCount, where) &&
           r.Int(j, "_continuePlayCount", 0, kMaxCount, c.continuePlayCount, where) &&
           r.Int(j, "_continueCount", 0, kMaxCount, c.continueCount, where) &&
           r.Int(j, "_accumContinueCount", 0, kMaxCount, c.accumContinueCount, where) &&
           r.Int(j, "_specialChancePlayCount", 0, kMaxCount, c.specialChancePlayCount, where) &&
           r.Int(j, "_itemHeartPlusPlayCount", 0, kMaxCount, c.itemHeartPlusPlayCount, where) &&
           r.Bool(j, "_isUsedItemHeartPlus", c.isUsedItemHeartPlus, where) &&
           r.Bool(j, "_isUsedItemBreakLock", c.isUsedItemBreakLock, where) &&
           r.Bool(j, "_isUsedItemMakeBigBlock", c.isUsedItemMakeBigBlock, where) &&
           r.Bool(j, "_isUsedItemRefresh", c.isUsedItemRefresh, where) &&
           r.Int(j, "_score", 0, INT_MAX, c.score, where) &&
           r.Int(j, "_highScore", 0, INT_MAX, c.highScore, where) &&
           r.Int(j, "_prevHighScore", 0, INT_MAX, c.prevHighScore, where) &&
           r.Int(j, "_combo", 0, INT_MAX, c.combo, where) &&
           (c.accumContinueCount <= c.continueCount ||
            r.Fail(where + "_accumContinueCount is " + std::to_string(c.accumContinueCount) +
                   ", more than the " + std::to_string(c.continueCount) + " continues of the game"));
}
}  // namespace

nlohmann::json SavedGame::ToJson() const {
    json j = StateJson();
    if (replay) j["replay"] = *replay;
    return j;
}

nlohmann::json SavedGame::StateJson() const {
    json cellList = json::array();
    for (const Cell& c : cells)
        if (c.empty)
            cellList.push_back(nullptr);
        else
            cellList.push_back({{"type", int(c.type)},
                                {"color", int(c.color)},
                                {"isBig", c.isBig},
                                {"bigLink", int(c.bigLink)},
                                {"bigLinkIndex", c.bigLinkIndex},
                                {"active", c.active},
                                {"ice", c.ice},
                                {"hearts", c.hearts}});
    json pools = json::array();
    for (const auto& pool : generator.pools) {
        json records = json::array();
        for (const Record& r : pool)
            records.push_back({int(r.type), int(r.color), r.ice, r.hearts, r.index, r.spareIndex});
        pools.push_back(std::move(records));
    }
    json queue = json::array();
    for (const QueueEntry& q : generator.queue) queue.push_back({q.level, q.position});
    const Counters& c = counters;
    return {{"version", kVersion},
            {"board", {{"rows", rows}, {"cols", cols}, {"cells", std::move(cellList)}}},
            {"generator",
             {{"colors", {int(generator.colors[0]), int(generator.colors[1]), int(generator.colors[2])}},
              {"curIndex", generator.curIndex},
              {"prevLevel", generator.prevLevel},
              {"spareCount", generator.spareCount},
              {"pools", std::move(pools)},
              {"queue", std::move(queue)}}},
            {"counters",
             {{"_playCount", c.playCount},
              {"_accumPlayCount", c.accumPlayCount},
              {"_continuePlayCount", c.continuePlayCount},
              {"_continueCount", c.continueCount},
              {"_accumContinueCount", c.accumContinueCount},
              {"_specialChancePlayCount", c.specialChancePlayCount},
              {"_itemHeartPlusPlayCount", c.itemHeartPlusPlayCount},
              {"_isUsedItemHeartPlus", c.isUsedItemHeartPlus},
              {"_isUsedItemBreakLock", c.isUsedItemBreakLock},
              {"_isUsedItemMakeBigBlock", c.isUsedItemMakeBigBlock},
              {"_isUsedItemRefresh", c.isUsedItemRefresh},
              {"_score", c.score},
              {"_highScore", c.highScore},
              {"_prevHighScore", c.prevHighScore},
              {"_combo", c.combo}}},
            {"random", {random[0], random[1], random[2], random[3]}},
            {"pendingTaps", pendingTaps}};
}

bool SavedGame::FromJson(const nlohmann::json& document, int rows, int cols, int levels, SavedGame& out,
                         std::string& error) {
    error.clear();
    Reader r(error);
    if (!document.is_object()) return r.Fail("the document is not an object");
    int version = 0;
    if (!r.Int(document, "version", INT_MIN, INT_MAX, version, "")) return false;
    if (version != kVersion)
        return r.Fail("version " + std::to_string(version) + " is not " + std::to_string(kVersion));

    SavedGame g;
    const json* board = r.Object(document, "board");
    if (!board || !r.Int(*board, "rows", 1, 64, g.rows, "board: ") ||
        !r.Int(*board, "cols", 1, 64, g.cols, "board: "))
        return false;
    if (g.rows != rows || g.cols != cols)
        return r.Fail("the board is " + std::to_string(g.rows) + " x " + std::to_string(g.cols) + ", not " +
                      std::to_string(rows) + " x " + std::to_string(cols));
    const json* cells = r.Array(*board, "cells");
    if (!cells) return false;
    if (static_cast<int>(cells->size()) != rows * cols)
        return r.Fail("the board has " + std::to_string(cells->size()) + " cells, not " +
                      std::to_string(rows * cols));
    g.cells.resize(cells->size());
    for (size_t i = 0; i < cells->size(); ++i)
        if (!ReadCell(r, (*cells)[i], static_cast<int>(i), g.cells[i])) return false;
    if (!CheckBigBlocks(r, g) || !CheckAtRest(r, g)) return false;

    const json* generator = r.Object(document, "generator");
    if (!generator || !ReadGenerator(r, *generator, levels, g.generator)) return false;
    const json* counters = r.Object(document, "counters");
    if (!counters || !ReadCounters(r, *counters, g.counters)) return false;

    const json* random = r.Array(document, "random");
    if (!random) return false;
    if (random->size() != 4) return r.Fail("random needs four numbers");
    uint32_t any = 0;
    for (size_t i = 0; i < 4; ++i) {
        const json& v = (*random)[i];
        if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<int64_t>() >= 0))
            return r.Fail("random[" + std::to_string(i) + "] is not a whole number");
        const uint64_t x = v.get<uint64_t>();
        if (x > UINT32_MAX) return r.Fail("random[" + std::to_string(i) + "] is out of range");
        g.random[i] = static_cast<uint32_t>(x);
        any |= g.random[i];
    }
    if (any == 0) return r.Fail("random is all zero");
    // Older saves have no taps after their rest.
    if (document.contains("pendingTaps")) {
        const json* taps = r.Array(document, "pendingTaps");
        if (!taps) return false;
        if (taps->size() > kMaxPendingTaps) return r.Fail("pendingTaps is too long");
        for (const json& t : *taps) {
            if (!t.is_number_integer() || t.get<int64_t>() < 0 ||
                t.get<int64_t>() >= int64_t(g.rows) * g.cols)
                return r.Fail("pendingTaps holds something that is not a cell");
            g.pendingTaps.push_back(static_cast<int>(t.get<int64_t>()));
        }
    }
    // Older saves carry no replay of their game.
    if (document.contains("replay")) {
        Replay replay;
        std::string why;
        if (!Replay::FromJson(document["replay"], replay, why)) return r.Fail("replay: " + why);
        g.replay = document["replay"];
    }
    out = std::move(g);
    return true;
}
