// What one operation on the board value did, in the order it happened, so
// that the views can play it back: clears with their step's score, combo and
// multiplier, hearts, ice broken, stars turned, falls, refills, merges and
// the plays running out. Cells are block indices (row + col * 8).
#pragma once

#include <cstdint>
#include <vector>

struct BoardEvent {
    enum class Type : uint8_t {
        GroupCleared,    // a big block's group: value = score, combo, multiplier, hearts, sound
        BigStarCleared,  // a big star cleared the board: value = score
        SmallCleared,    // a small block spent a play
        StarTurned,      // a small star became a normal block of `color`
        BlockRemoved,    // a block of a clear left its cell; `order` staggers the small ones
        IceBroken,       // one ice layer of `cell` broke
        Fell,            // the block of `cell` fell to `to`
        Refilled,        // a new block from the queue (of `color`, with `hearts`) drops into `cell` from row
                         // `order` (above the board)
        Merged,          // a 2 x 2 square merged with its anchor at `cell` (a big star when `star`), as
                         // the block landing in `to` completed it (-1: on a board at rest)
        Recoloured,      // an item turned `cell` into a normal block of `color`
        PlaysGained,     // value = plays given back (hearts, items, continue, chance)
        PlaysOut,        // the last play is spent
    };
    Type type = Type::GroupCleared;
    int8_t cell = -1;
    int8_t to = -1;
    uint8_t color = 0;
    bool star = false;
    // GroupCleared: which of the five big-block clear sounds plays ("BigBlock_1" ... "BigBlock_5").
    uint8_t sound = 0;
    int16_t order = 0;
    int value = 0;
    int combo = 0;
    float multiplier = 1.0f;
    int hearts = 0;
};

// The outcome of one operation: accepted or not, and what happened. A
// result with `recordEvents` off keeps the outcome's fields but no event
// list: a checker that only reads the score plays the same game without
// building the list the views would play back.
struct BoardResult {
    bool accepted = false;
    int score = 0;           // points the operation added
    bool spentPlay = false;  // a small block cost one play
    int heartsGained = 0;    // plays given back by the hearts of a cleared group
    bool playsOut = false;   // no play is left after it
    std::vector<BoardEvent> events;
    bool recordEvents = true;  // kept by Clear

    void Add(const BoardEvent& e) {
        if (recordEvents) events.push_back(e);
    }
    void Clear() {
        accepted = false;
        score = 0;
        spentPlay = false;
        heartsGained = 0;
        playsOut = false;
        events.clear();
    }
};
