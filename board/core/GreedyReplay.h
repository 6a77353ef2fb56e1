// A greedy player on the board value that records its game as a replay, the
// way the game records one: the best-scoring tap each time (else the first
// legal cell), a continue whenever the plays run out. The server's tests, the
// replay benchmark and the load generator submit such games.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board/core/Replay.h"

class BoardCore;
struct CoreTuning;

// The game of `seed` under `tuning`, at most `maxSteps` steps; its score is
// the board's. `end`, when given, receives the board the game ended on.
Replay GreedyReplay(const CoreTuning& tuning, uint32_t seed, size_t maxSteps = 5000,
                    BoardCore* end = nullptr);
