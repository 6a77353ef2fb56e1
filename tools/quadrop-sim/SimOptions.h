// Command line of quadrop-sim.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct SimOptions {
    struct Sweep {
        std::string key;
        double from = 0, to = 0, step = 0;
        std::vector<std::string> Values() const;  // from, from + step, ... up to `to`
    };

    int games = 100;
    std::vector<std::string> players{"greedy"};
    unsigned seed = 1;
    int jobs = 1;
    std::vector<std::pair<std::string, std::string>> sets;
    std::optional<Sweep> sweep;
    std::string outDir;               // CSV and plots; nothing written without it
    std::string continues = "never";  // never | always | K
    bool offers = false;              // --offers always: take the first-settle offer
    bool items = false;               // --items auto: use the board items
    float frameTime = 1.0f / 60.0f;
    bool engine = false;   // --engine: step the whole game engine frame by frame (the old way)
    bool compare = false;  // --compare: each game on the engine and on the value side by side
    int maxTaps = 20000;
    std::string tapsFile;         // the taps of game 0 as a scenario script
    std::string replayFile;       // the replay of game 0 on the board value
    std::string checkReplayFile;  // a replay to play back: its score is printed
    bool listFields = false;
    bool progress = true;
    bool help = false;

    // Continues a player takes when offered: 0 for never, a large number for always.
    int ContinueLimit() const;

    // False with `error` set for an unknown option or a bad value.
    bool Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
