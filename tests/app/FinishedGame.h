// A whole game played headless from a scenario to its end, and the replay it
// left in its data folder. A returning player with no rewarded advertisement
// to be had (so no continue is offered) taps cell after cell, each tap once
// the board has settled, with the state dumped after each; the game ends when
// a small tap spends the last play (then the gray-out, then the result
// popup), and its score is the score at that tap.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"

struct FinishedGame {
    int score = -1;          // the game's own score when it ended
    int taps = 0;            // scenario taps until then
    std::string replayFile;  // the replay it left; empty when none
    std::string failure;     // why there is none
};

// Runs the game with the first `taps` taps; the dump of tap i is "<dumps>/<i>.json".
inline ProgramResult RunFirstTaps(const TempFolder& dir, int seed, int taps, const std::string& data) {
    const std::string script = dir.file("game.txt"), dumps = dir.file("dumps");
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(dumps);
    {
        std::ofstream out(script, std::ios::trunc);
        out << "pref Option_ServicesPolicy int 1\n"
               "pref Option_Prefab_Tutorial_Basic int 1\n"
               "pref Option_Prefab_Tutorial_Balloon int 1\n"
               "pref Option_Prefab_Tutorial_Heart int 1\n"
               "pref Option_Prefab_Tutorial_Lock int 1\n"
               "setting ads.primary.fill false\n"
               "setting ads.secondary.fill false\n"
               "until-settled 20\n"
               "wait 1.5\n";
        // The i-th tap walks over all 64 cells (37 is prime to 64): small and big blocks alike.
        for (int i = 0; i < taps; ++i) {
            const int cell = i * 37 % 64;
            out << "tap " << cell % 8 << " " << cell / 8 << "\nuntil-settled 5\ndump " << dumps << "/" << i
                << ".json\n";
        }
        out << "wait 3\n";  // the gray-out, then the result popup
    }
    return RunProgram("--headless --seed " + std::to_string(seed) + " --data-dir '" + data + "' --script '" +
                      script + "'");
}

inline FinishedGame PlayFinishedGame(const TempFolder& dir, int seed) {
    // Taps are added this many at a time, so that the few made after the end
    // land on the gray-out and never on the result popup's buttons.
    constexpr int kStep = 20;
    constexpr int kMostTaps = 600;
    FinishedGame g;
    const std::string data = dir.file("game");
    for (int taps = kStep; taps <= kMostTaps && g.score < 0; taps += kStep) {
        const ProgramResult game = RunFirstTaps(dir, seed, taps, data);
        if (game.status != 0) {
            g.failure = "the game: " + game.output.substr(0, 2000);
            return g;
        }
        for (int i = taps - kStep; i < taps && g.score < 0; ++i) {
            const nlohmann::json d = ReadJsonFile(dir.file("dumps") + "/" + std::to_string(i) + ".json");
            if (d.is_object() && d["game"]["_playCount"] == 0) {
                g.score = d["game"]["_score"].get<int>();
                g.taps = i + 1;
            }
        }
    }
    if (g.score < 0) {
        g.failure = "the plays never ran out in " + std::to_string(kMostTaps) + " taps";
        return g;
    }
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(data + "/replays", ec))
        g.replayFile = e.path().string();
    if (g.replayFile.empty()) g.failure = "no replay in " + data + "/replays";
    return g;
}
