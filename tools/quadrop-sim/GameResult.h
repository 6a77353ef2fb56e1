// What one simulated game leaves behind: its seed and setting, and the
// figures the report and the CSV show.
#pragma once

#include <string>
#include <vector>

#include "tools/quadrop-sim/SimBoard.h"

struct GameResult {
    int game = 0;  // index in the run; its seed is the run's seed + game
    unsigned seed = 0;
    int setting = 0;  // index of the sweep value (0 without a sweep)
    int player = 0;   // index of the player in the run
    int score = 0;
    int taps = 0;       // taps the player made (small, big, star)
    int counted = 0;    // taps the game counted (every one but a small star's)
    int smallTaps = 0;  // taps on small normal blocks: one play each
    int bigTaps = 0;    // taps on big normal blocks: a group clear
    int starTaps = 0;   // small stars turned into normal blocks
    int bigStarTaps = 0;
    int comboTaps = 0;  // big taps with a combo of 2 or more
    int maxCombo = 0;
    int heartsGained = 0;  // plays given back by hearts that landed
    int continuesUsed = 0;
    int specialChances = 0;  // first-settle special chances taken
    int adItemOffers = 0;    // first-settle ad item chances offered (their gift is not simulated)
    unsigned itemsUsed = 0;  // the items used: bit GameItem::Index(item)
    int level = 1;           // generator level at the end of the game
    double seconds = 0.0;    // simulated time from the board's start to the end
    int frames = 0;
    bool stuck = false;   // nothing on the board could be tapped
    bool capped = false;  // stopped at the tap limit

    // One tap the player made, counted by what it tapped.
    void CountTap(SimBoard::Kind kind) {
        ++taps;
        switch (kind) {
            case SimBoard::Kind::Small:
                ++smallTaps;
                break;
            case SimBoard::Kind::Big:
                ++bigTaps;
                break;
            case SimBoard::Kind::Star:
                ++starTaps;
                break;
            case SimBoard::Kind::BigStar:
                ++bigStarTaps;
                break;
            case SimBoard::Kind::None:
                break;
        }
    }

    double BigShare() const { return taps > 0 ? double(bigTaps + bigStarTaps) / taps : 0.0; }
};

// One tap as the scenario driver replays it: the frames stepped since the
// previous tap's release frame, then the cell.
struct TapRecord {
    int waitFrames = 0;
    int row = 0;
    int col = 0;
};
