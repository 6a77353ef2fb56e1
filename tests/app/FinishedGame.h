// A whole game played headless from a scenario to its result popup, and the
// replay it left in its data folder. The taps are a simulated greedy player's
// for that seed (quadrop-sim --taps); the continue offer at the end is declined.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"

struct FinishedGame {
    int score = -1;          // the game's own score at its result popup
    std::string replayFile;  // the replay it left; empty when none
    std::string failure;     // why there is none
};

#ifdef QD_SIM_PATH
inline FinishedGame PlayFinishedGame(const TempFolder& dir, int seed) {
    FinishedGame g;
    const std::string script = dir.file("game.txt"), data = dir.file("game"), dump = dir.file("game.json");
    const ProgramResult sim =
        RunCommand(std::string("'") + QD_SIM_PATH + "' --games 1 --player greedy --seed " +
                   std::to_string(seed) + " --taps '" + script + "'");
    if (sim.status != 0) {
        g.failure = "quadrop-sim: " + sim.output;
        return g;
    }
    // The last tap spends the last play: the continue offer opens, and is declined.
    std::ofstream(script, std::ios::app) << "wait 1\npress Close\nwait 3\ndump " << dump << "\n";
    std::filesystem::create_directories(data);
    const ProgramResult game = RunProgram("--headless --seed " + std::to_string(seed) + " --data-dir '" +
                                          data + "' --script '" + script + "'");
    const nlohmann::json end = ReadJsonFile(dump);
    if (game.status != 0 || !end.is_object()) {
        g.failure = "the game: " + game.output.substr(0, 2000);
        return g;
    }
    g.score = end["game"]["_score"].get<int>();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(data + "/replays", ec))
        g.replayFile = e.path().string();
    if (g.replayFile.empty())
        g.failure = "no replay in " + data + "/replays (popups " + end["popups"].dump() + ")";
    return g;
}
#endif
