// The run's results as a table on the terminal (one row per player and
// setting) and as a CSV of every game.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/quadrop-sim/GameResult.h"
#include "tools/quadrop-sim/Stats.h"

class Report {
  public:
    // One player at one setting.
    struct Group {
        std::string player;
        std::string setting;  // "" without a sweep, else the swept value
        std::vector<const GameResult*> games;
        Summary Of(double (*figure)(const GameResult&)) const;
        double Share(double (*figure)(const GameResult&)) const;  // mean of a 0/1 or ratio figure
    };

    Report(const std::vector<GameResult>& results, const std::vector<std::string>& players,
           const std::vector<std::string>& settings, const std::string& sweepKey);

    const std::vector<Group>& groups() const { return _groups; }
    const std::string& sweepKey() const { return _sweepKey; }

    void PrintTable(std::ostream& out) const;
    bool WriteCsv(const std::string& file, std::string& error) const;

    static double Score(const GameResult& r) { return r.score; }
    static double Taps(const GameResult& r) { return r.taps; }
    static double Seconds(const GameResult& r) { return r.seconds; }
    static double BigShare(const GameResult& r) { return r.BigShare(); }
    static double Combos(const GameResult& r) { return r.comboTaps; }
    static double Hearts(const GameResult& r) { return r.heartsGained; }
    static double Continues(const GameResult& r) { return r.continuesUsed; }
    static double Level(const GameResult& r) { return r.level; }

  private:
    const std::vector<GameResult>& _results;
    std::vector<std::string> _players;
    std::vector<std::string> _settings;
    std::string _sweepKey;
    std::vector<Group> _groups;
};
