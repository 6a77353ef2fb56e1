// Runs every game a command line asks for: each player at each setting (the
// --set values, plus one value of the swept field) plays games 0 ... N-1,
// game i with seed S + i. With several jobs the games are shared out among
// worker processes, each with its own engine; a game's result depends only
// on its seed, its player and its setting, never on the worker that ran it.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tools/quadrop-sim/GameResult.h"
#include "tools/quadrop-sim/SimOptions.h"

class Player;
class SimGame;

class SimRun {
  public:
    using Setting = std::vector<std::pair<std::string, std::string>>;
    using Progress = std::function<void(long done, long total)>;

    explicit SimRun(const SimOptions& options);
    ~SimRun();

    // Every setting in order: the --set values, then the sweep's field at one value.
    const std::vector<Setting>& settings() const { return _settings; }
    // The swept values as text (one empty entry without a sweep).
    const std::vector<std::string>& sweepValues() const { return _sweepValues; }

    // Checks the scene's tuning values and every override before anything runs.
    bool Validate(std::string& error);
    // Results ordered by setting, then player, then game.
    bool Run(std::vector<GameResult>& out, const Progress& progress, std::string& error);
    // Replays one game and writes its taps as a scenario script for the game program.
    bool WriteTapScript(const std::string& file, std::string& error);
    // Game 0 of the first player on the board value, as a replay file.
    bool WriteReplay(const std::string& file, std::string& error);
    // Plays `file` back with the first setting's tuning; its score in `score`.
    bool CheckReplay(const std::string& file, int& score, int& claimed, std::string& error);

    // Plays every game of the first setting on the engine and on the board
    // value side by side; prints, per player, the games that stay the same to
    // the end and where each other one parts. Returns the games that parted.
    long Compare(std::ostream& out);

    // Loads the scene's values and applies one setting.
    static bool Apply(SimGame& game, const Setting& setting, std::string& error);

  private:
    GameResult PlayTask(SimGame& game, long task, int& appliedSetting);
    long TaskCount() const;

    SimOptions _options;
    std::vector<Setting> _settings;
    std::vector<std::string> _sweepValues;
    std::vector<std::unique_ptr<Player>> _players;  // one per name, reset before each game
};
