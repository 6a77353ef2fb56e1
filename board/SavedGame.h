// A game in progress as plain data: the board value (cells, the block
// generator with its random stream, the counters of the game) and the high
// scores the game scene keeps beside it. Written after every action the game
// accepts, so a resumed game is the one after the last accepted tap.
//
// ToJson/FromJson give its versioned JSON form; FromJson checks everything it
// reads (the value as a whole, and that its board is one the game rests on)
// and refuses the document with a reason instead of taking part of it. A save
// of the earlier format (version 1, cells and a replay of taps) is refused
// too: the game that reads it starts a new game and says so.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "board/core/BoardCore.h"
#include "board/core/Replay.h"

struct SavedGame {
    static constexpr int kVersion = 2;
    static constexpr const char* kFormat = "quadrop-save";

    BoardCore board;
    int highScore = 0;
    int prevHighScore = 0;
    // Blocks the board has shown dealt: the queue display names its entries by it.
    int dealt = 0;
    // The game's replay up to this state (seed, tuning hash, actions), written
    // as a replay document and checked by FromJson; a save without one resumes
    // a game that leaves no replay.
    std::optional<Replay> replay;

    nlohmann::json ToJson() const;
    // False, with the reason in `error`, for a document that is not a saved
    // game of this version; `out.board` keeps its tuning (a save plays on by
    // the tuning of the game that reads it).
    static bool FromJson(const nlohmann::json& document, SavedGame& out, std::string& error);
    // A board the game comes to rest on: blocks, every column refilled to the
    // top, nothing floating over an empty cell. False with a reason.
    static bool AtRest(const BoardCore& board, std::string& error);
};
