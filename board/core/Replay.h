// A finished game as a replay: the seed, the hash of the tuning values it was
// played with, and what the player did in order. Replaying the actions on a
// new board value of that seed and tuning gives the same game and score, so a
// replay checks a score without trusting the one who sends it.
//
// The file is one small JSON object:
//   {"format": "quadrop-replay", "version": 1, "seed": 7, "tuning": "<16 hex digits>",
//    "score": 1234, "actions": [[0, 12], [0, 40], [2], [1, 3]]}
// Each action is [kind] or [kind, argument]: 0 tap (argument: the cell,
// row + col * 8, row 0 at the bottom), 1 item (0 HeartPlus, 1 BreakLock,
// 2 MakeBigBlock, 3 Refresh), 2 continue, 3 extra plays (argument: how many),
// 4 a chance drawn (the first settle's special chance, whether it came up or not).
// "score" is the final score the game reported; a checker compares it with
// the score of the replayed actions.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/core/BoardCore.h"

struct Replay {
    enum class Action : uint8_t { Tap = 0, Item = 1, Continue = 2, Plays = 3, Chance = 4 };
    struct Step {
        Action action = Action::Tap;
        int argument = 0;
        bool operator==(const Step&) const = default;
    };
    static constexpr int kVersion = 1;
    static constexpr size_t kMaxSteps = 1000000;

    uint32_t seed = 0;
    std::string tuning;  // CoreTuning::Hash of the game's tuning
    int score = 0;
    std::vector<Step> steps;

    nlohmann::json ToJson() const;
    // False, with the reason, for anything but a replay of this version.
    static bool FromJson(const nlohmann::json& document, Replay& out, std::string& error);
    // Plays the steps on a new board of the seed and `tuning`; false (with the
    // reason) when the tuning's hash differs or a step is refused.
    bool Play(const CoreTuning& tuning, BoardCore& out, std::string& error) const;
    // One step on a board, as the game records it.
    static bool Apply(BoardCore& board, const Step& step, BoardResult& result);
};
