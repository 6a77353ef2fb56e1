// The program against the reference game server in this process: whole
// games played through the scenario driver (tests/app/ProgramScript.h) in
// data folders of their own,
// each folder's settings pointing at the server (or at none), and the
// server's log kept for the checks.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "GameServer.h"
#include "engine/Settings.h"
#include "tests/app/ProgramScript.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace program_test {

// Script lines that give another data folder the player kept in this dump's
// preferences (values and their check records).
inline std::string KeptPlayer(const nlohmann::json& dump) {
    std::string lines;
    for (const auto& [key, value] : dump["prefs"].items())
        if (key.rfind("Leaderboard_", 0) == 0)
            lines += "pref " + key +
                     (value.is_string() ? " string " + value.get<std::string>()
                                        : " int " + std::to_string(value.get<int>())) +
                     "\n";
    return lines;
}

// The other tutorial pages seen, the start gate passed, the first game settled.
inline const std::string kPreamble = std::string(kOtherPagesSeen) + kStartGate;

struct Outcome {
    nlohmann::json dump;
    std::string output;
};

class LeaderboardFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The server's cipher key: the same built-in settings the program reads.
        ASSERT_TRUE(Settings::Load(dir.file("server"), std::string(SourceDir()) + "/assets"));
    }

    // What a server keeping its store in the folder `folder` starts with.
    GameServer::Options ServerOptions(const std::string& folder) {
        GameServer::Options options;
        options.dataDir = dir.file(folder);
        options.keepAlive = false;
        std::filesystem::create_directories(options.dataDir);
        return options;
    }
    // Starts `s` with `options`, its log lines kept for ServerLog().
    void StartServer(GameServer& s, const GameServer::Options& options) {
        s.SetLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(serverLogMutex);
            serverLog += line + "\n";
        });
        ASSERT_TRUE(s.Start(options));
    }
    std::string ServerLog() {
        std::lock_guard<std::mutex> lock(serverLogMutex);
        return serverLog;
    }

    // Runs `script` in the data folder `folder`, with settings pointing at
    // `port` (0: the leaderboard off); the final dump and the program's output.
    Outcome Play(const std::string& folder, int seed, int port, const std::string& script) {
        const std::string data = dir.file(folder);
        std::filesystem::create_directories(data);
        if (port > 0)
            std::ofstream(data + "/settings.xml")
                << "<settings><setting key=\"server.host\" value=\"127.0.0.1\"/><setting key=\"server.port\" "
                   "value=\""
                << port << "\"/></settings>\n";
        const std::string name = folder + std::to_string(++runs);
        { std::ofstream(dir.file(name + ".txt")) << script; }
        ProgramResult r =
            RunProgram("--seed " + std::to_string(seed) + " --script '" + dir.file(name + ".txt") +
                       "' --data-dir '" + data + "' --dump '" + dir.file(name + ".json") + "'");
        EXPECT_EQ(r.status, 0) << r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0);
        return {ReadJsonFile(dir.file(name + ".json")), r.output};
    }

    TempFolder dir;
    std::mutex serverLogMutex;
    std::string serverLog;
    GameServer server;
    int runs = 0;
};

}  // namespace program_test
