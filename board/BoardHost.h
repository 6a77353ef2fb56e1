// What the board asks of the game that plays on it. The game fills these in
// and hands them to BoardManager::InitBoard; any of them may be left empty, and
// a board without a host runs on its own: never paused, no first-settle offer
// pending, no reaction to special blocks or to coming to rest, no sound.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "board/BlockData.h"
#include "board/BoardFeedback.h"

struct BoardHost {
    // The game is paused: blocks ignore taps and the idle wave waits.
    std::function<bool()> isPaused;
    // The game has not yet answered the board's first settle: taps wait.
    std::function<bool()> isFirstEndDropPending;
    // A star, heart or ice block was placed while plays are left (the game
    // opens the tutorial page of a block kind seen for the first time).
    std::function<void(const BlockData& block)> onSpecialBlockPlaced;
    // The board has come to rest: every block on its cell, nothing falling,
    // no refill or clear waiting (the game saves itself then).
    std::function<void()> onSettled;
    // The board's value took a tap on the block of this cell (before the
    // blocks show it): the game takes the value's counters and saves the
    // value, so a quit at any moment after it resumes with the tap made.
    std::function<void(int index)> onTapAccepted;
    // The seed a new board is dealt from, when the game chose one (its replay
    // names it); without it the deal takes the engine's stream as it stands.
    std::function<std::optional<uint32_t>()> dealSeed;
    // Sounds, haptics and template lookup; without it the board is silent and
    // takes its templates from the built-in asset tree.
    std::shared_ptr<BoardFeedback> feedback;
};
