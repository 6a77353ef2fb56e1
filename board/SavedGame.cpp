/*
 * Turns a game in progress into a JSON document and back. Reading goes from the cheap checks to
 * the costly ones: format and version, then the board and whether it is at rest, then the scores
 * and the optional replay. The result is gathered in a local value and moved to the caller at the
 * end, so a refusal at any step leaves the caller's game as it was, with only the error text
 * changed.
 */
#include "board/SavedGame.h"

#include <climits>

#include "board/core/Replay.h"

namespace {
using json = nlohmann::json;

// Reads the number as long long before comparing, so a value such as 3000000000 is refused instead
// of being cut down to an int.
bool ReadScore(const json& scores, const char* key, int& out, std::string& error) {
    if (!scores.contains(key) || !scores[key].is_number_integer() || scores[key].get<long long>() < 0 ||
        scores[key].get<long long>() > INT_MAX) {
        error = std::string("scores: ") + key + " is missing or out of range";
        return false;
    }
    out = scores[key].get<int>();
    return true;
}
}  // namespace

json SavedGame::ToJson() const {
    json j = {{"format", kFormat},
              {"version", kVersion},
              {"board", board.ToJson()},
              {"scores", {{"highScore", highScore}, {"prevHighScore", prevHighScore}, {"dealt", dealt}}}};
    // The key is left out altogether when there is no replay, which FromJson accepts.
    if (replay) j["replay"] = replay->ToJson();
    return j;
}

bool SavedGame::AtRest(const BoardCore& b, std::string& error) {
    constexpr int rows = BoardCore::kRows, cols = BoardCore::kCols;
    auto empty = [&b](int row, int col) { return b.at(row, col).empty(); };
    bool any = false;
    for (const CoreCell& c : b.cells()) any |= !c.empty();
    // Assignment binds tighter than the comma, so this stores the reason and then returns false.
    // The same form is used for the refusals below.
    if (!any) return error = "the board is empty", false;
    for (int col = 0; col < cols; ++col)
        if (empty(rows - 1, col))
            return error =
                       "column " + std::to_string(col) + " is empty at the top: the board was not refilled",
                   false;
    // Row 0 is the floor and has nothing to rest on, so the search starts at row 1.
    for (int col = 0; col < cols; ++col)
        for (int row = 1; row < rows; ++row) {
            const CoreCell& c = b.at(row, col);
            if (c.empty()) continue;
            const std::string where = "row " + std::to_string(row) + ", column " + std::to_string(col);
            // Only plain blocks are judged by the single cell below them; cells with a role belong
            // to the check that follows.
            if (c.role == CoreCell::Role::None && empty(row - 1, col))
                return error = "the block at " + where + " floats over an empty cell", false;
            // A big block spans col and col + 1 and needs support under just one of them, so it
            // floats only when both cells below are empty.
            if (c.big() && empty(row - 1, col) && empty(row - 1, col + 1))
                return error = "the big block at " + where + " floats over empty cells", false;
        }
    return true;
}

bool SavedGame::FromJson(const json& d, SavedGame& out, std::string& error) {
    if (!d.is_object()) return error = "not a saved game", false;
    if (!d.contains("version") || !d["version"].is_number_integer()) return error = "no version", false;
    const long long version = d["version"].get<long long>();
    // The version is compared first, so a document with another version is refused before its
    // format is looked at.
    if (version != kVersion || !d.contains("format") || d["format"] != kFormat)
        return error = "version " + std::to_string(version) + " is not " + std::to_string(kVersion) +
                       (version == 1 ? " (a save of an earlier release)" : ""),
               false;
    if (!d.contains("board")) return error = "no board", false;
    SavedGame v;
    v.board = out.board;  // for its tuning
    std::string why;
    if (!BoardCore::FromJson(d["board"], v.board, why)) return error = "board: " + why, false;
    if (!AtRest(v.board, why)) return error = "board: " + why, false;
    if (!d.contains("scores") || !d["scores"].is_object()) return error = "no scores", false;
    if (!ReadScore(d["scores"], "highScore", v.highScore, error) ||
        !ReadScore(d["scores"], "prevHighScore", v.prevHighScore, error) ||
        !ReadScore(d["scores"], "dealt", v.dealt, error))
        return false;
    if (d.contains("replay")) {
        Replay replay;
        if (!Replay::FromJson(d["replay"], replay, why)) return error = "replay: " + why, false;
        v.replay = std::move(replay);
    }
    out = std::move(v);
    return true;
}
