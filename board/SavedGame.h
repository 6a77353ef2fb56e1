// A game in progress as plain data: every board cell, the block generator
// (colour slots, pools, cursor, the queue of upcoming blocks), the counters of
// the game and the state of the random generator, so that a game saved at
// rest continues exactly where it stopped.
//
// ToJson/FromJson give its versioned JSON form; FromJson checks everything it
// reads (version, board size, ranges, big-block squares, queue references)
// and refuses the document with a reason instead of taking part of it.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "board/BlockData.h"

struct SavedGame {
    static constexpr int kVersion = 1;
    // The tops of the counters read back: plays (and the play counts of the
    // tuning, continues and the like) and taps counted.
    static constexpr int kMaxPlays = 1000000;
    static constexpr int kMaxCountedTaps = 100000000;

    // What a cell carries (links follow from the cells and are rebuilt). A
    // board at rest may hold empty cells: under half of a big block nothing falls.
    struct Cell {
        bool empty = false;
        BlockData::Type type = BlockData::Type::Normal;
        BlockData::Color color = BlockData::Color::Blue;
        bool isBig = false;
        BlockData::BigLink bigLink = BlockData::BigLink::None;
        int bigLinkIndex = -1;
        bool active = true;
        int ice = -1;
        int hearts = 0;
    };
    // One generator record: its block and the two indices it was last given.
    struct Record {
        BlockData::Type type = BlockData::Type::Normal;
        BlockData::Color color = BlockData::Color::Blue;
        int ice = -1;
        int hearts = 0;
        int index = -1;
        int spareIndex = -1;
    };
    // A queue entry: the level's pool and the position of its record there.
    struct QueueEntry {
        int level = 1;
        int position = 0;
    };
    struct Generator {
        std::array<BlockData::Color, 3> colors{BlockData::Color::Blue, BlockData::Color::Green,
                                               BlockData::Color::Red};
        int curIndex = -1;
        int prevLevel = 1;
        int spareCount = 8;
        std::vector<std::vector<Record>> pools;  // [level - 1]
        std::vector<QueueEntry> queue;
    };
    // The counters of InGameData.
    struct Counters {
        int playCount = 0;
        int accumPlayCount = 0;
        int continuePlayCount = 0;
        int continueCount = 0;
        int accumContinueCount = 0;
        int specialChancePlayCount = 0;
        int itemHeartPlusPlayCount = 0;
        bool isUsedItemHeartPlus = false;
        bool isUsedItemBreakLock = false;
        bool isUsedItemMakeBigBlock = false;
        bool isUsedItemRefresh = false;
        int score = 0;
        int highScore = 0;
        int prevHighScore = 0;
        int combo = 0;
    };

    int rows = 0;
    int cols = 0;
    std::vector<Cell> cells;  // by block index (row + col * rows)
    Generator generator;
    Counters counters;
    std::array<uint32_t, 4> random{};
    // Taps the board took after this state came to rest, in order (cells):
    // the resumed game makes them again, so a save written at a tap stands
    // for the game after that tap.
    std::vector<int> pendingTaps;
    static constexpr size_t kMaxPendingTaps = 1000;
    // The game's replay up to this state, as a replay document
    // (board/core/Replay.h: seed, tuning hash, actions), checked by FromJson;
    // none in a save of an earlier version, whose game then leaves no replay.
    std::optional<nlohmann::json> replay;

    nlohmann::json ToJson() const;
    // False, with the reason in `error`, for a document that is not a saved
    // game of this version for a board of `rows` x `cols` with `levels` pools.
    static bool FromJson(const nlohmann::json& document, int rows, int cols, int levels, SavedGame& out,
                         std::string& error);

  private:
    // Everything but the replay.
    nlohmann::json StateJson() const;
};
