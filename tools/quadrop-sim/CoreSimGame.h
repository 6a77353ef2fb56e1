// Plays whole games on the board value: no engine, no frames, no processes.
// A what-if copies the value, taps the copy and looks at it. Game time is
// estimated from what each tap did (removal stagger, the longest fall, the
// landing hop), as the board's views would play it.
#pragma once

#include <cstdint>
#include <vector>

#include "board/core/BoardCore.h"
#include "board/core/Replay.h"
#include "tools/quadrop-sim/GameResult.h"
#include "tools/quadrop-sim/SimGame.h"

class GameFactor;
class Player;

class CoreSimGame {
  public:
    CoreSimGame(const SimSettings& settings, const GameFactor& factor);
    // One game from `seed`; `replay`, when given, receives what the player did.
    GameResult Play(unsigned seed, Player& player, Replay* replay = nullptr);

    // The tuning values of the rules from the game scene's tuning component.
    static CoreTuning TuningOf(const GameFactor& factor);
    // Seconds the views take to play one result.
    static double SecondsOf(const BoardResult& result);

  private:
    bool UseItems(BoardCore& board, GameResult& r, Replay* replay);

    SimSettings _settings;
    const GameFactor& _factor;
    CoreTuning _tuning;
    BoardResult _result;
};
