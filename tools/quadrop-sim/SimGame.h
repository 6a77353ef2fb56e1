// Plays whole games on the real board, headless: one engine per process with
// no resource tree (blocks are made without their view, effects are skipped),
// a fixed frame time, and the engine's generator forced to the game's seed.
// A tap takes a press frame and a release frame, as a touch does in the game.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/quadrop-sim/GameResult.h"

class AppServices;
class Engine;
class BoardManager;
class GameFactor;
class InGameData;
class Player;
class SimRules;

struct SimSettings {
    float frameTime = 1.0f / 60.0f;
    int continues = 0;    // continues the player takes when offered
    int maxTaps = 20000;  // a game stops here (a tuning with plays that never run out)
    bool offers = false;  // take the first-settle offer the game makes (as if the ad was watched)
    bool items = false;   // use each unlocked board item once, when plays fall to the shake count
};

class SimGame {
  public:
    explicit SimGame(const SimSettings& settings);
    ~SimGame();
    SimGame(const SimGame&) = delete;
    SimGame& operator=(const SimGame&) = delete;

    // The tuning values every following game reads; --set writes here.
    GameFactor& factor();
    const SimSettings& settings() const { return _settings; }

    // One game from `seed`; `taps`, when given, receives every tap for a replay.
    GameResult Play(unsigned seed, Player& player, std::vector<TapRecord>* taps = nullptr);

  private:
    void Step();
    // Uses the items the policy wants now; true when one was used (the board moves again).
    bool UseItems(BoardManager* board, SimRules* rules, InGameData* data, GameResult& r);

    SimSettings _settings;
    std::string _dataDir;
    std::unique_ptr<Engine> _engine;
    std::unique_ptr<AppServices> _services;  // after the engine: gone before it
    GameFactor* _factor = nullptr;
};
