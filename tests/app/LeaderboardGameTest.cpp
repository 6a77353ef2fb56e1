// The online leaderboard end to end: the program plays whole games in two
// data folders against one reference server in this process; the result
// popup shows the ranks the server gives. With the server gone the game
// plays on: no box, no rank.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameServer.h"
#include "engine/Settings.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kMaxTaps = 160;

std::string Tap(int i) {
    const int cell = i * 37 % 64;
    return "tap " + std::to_string(cell % 8) + " " + std::to_string(cell / 8) + "\nuntil-settled 5\n";
}

bool HasPopup(const nlohmann::json& dump, const std::string& name) {
    for (const auto& p : dump["popups"])
        if (p == name) return true;
    return false;
}

// Script lines that give another data folder the player kept in this dump's
// preferences (values and their check records).
std::string KeptPlayer(const nlohmann::json& dump) {
    std::string lines;
    for (const auto& [key, value] : dump["prefs"].items())
        if (key.rfind("Leaderboard_", 0) == 0)
            lines += "pref " + key +
                     (value.is_string() ? " string " + value.get<std::string>()
                                        : " int " + std::to_string(value.get<int>())) +
                     "\n";
    return lines;
}

class LeaderboardGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The server's cipher key: the same built-in settings the program reads.
        ASSERT_TRUE(Settings::Load(dir.file("server"), std::string(QD_SOURCE_DIR) + "/assets"));
        GameServer::Options options;
        options.dataDir = dir.file("server");
        options.keepAlive = false;
        // The server replays each game it is sent and keeps the score it computed.
        options.requireReplay = true;
        std::filesystem::create_directories(options.dataDir);
        server.SetLogSink([](const std::string&) {});
        ASSERT_TRUE(server.Start(options));
    }

    static std::string Preamble() {
        return "pref Option_Prefab_Tutorial_Balloon int 1\n"
               "pref Option_Prefab_Tutorial_Heart int 1\n"
               "pref Option_Prefab_Tutorial_Lock int 1\n"
               "wait 0.5\n"
               "press Agree1/cb\n"
               "press Agree2/cb\n"
               "wait 0.5\n"
               "press Close\n"
               "press Close\n"
               "until-settled 20\n";
    }

    // Runs `script` in the data folder `folder` (made with a settings file
    // pointing at `port`); returns the final dump.
    nlohmann::json Run(const std::string& folder, int seed, int port, const std::string& script) {
        const std::string data = dir.file(folder);
        std::filesystem::create_directories(data);
        std::ofstream(data + "/settings.xml") << "<settings><setting key=\"server.host\" "
                                                 "value=\"127.0.0.1\"/><setting key=\"server.port\" value=\""
                                              << port << "\"/></settings>\n";
        const std::string name = folder + std::to_string(++runs);
        { std::ofstream(dir.file(name + ".txt")) << script; }
        ProgramResult r =
            RunProgram("--seed " + std::to_string(seed) + " --script '" + dir.file(name + ".txt") +
                       "' --data-dir '" + data + "' --dump '" + dir.file(name + ".json") + "'");
        EXPECT_EQ(r.status, 0) << r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0);
        return ReadJsonFile(dir.file(name + ".json"));
    }

    // A whole game: taps until the plays run out, the continue declined, the
    // result popup open and the leaderboard's answer in.
    nlohmann::json PlayGame(const std::string& folder, int seed, int port, const std::string& before = "") {
        std::string probe = before + Preamble();
        for (int i = 1; i <= kMaxTaps; ++i)
            probe += Tap(i) + "dump " + dir.file(folder + "-tap" + std::to_string(i) + ".json") + "\n";
        Run(folder + "-probe", seed, port, probe);
        int last = 0;
        for (int i = 1; i <= kMaxTaps && !last; ++i)
            if (HasPopup(ReadJsonFile(dir.file(folder + "-tap" + std::to_string(i) + ".json")), "Continue"))
                last = i;
        EXPECT_GT(last, 0) << "the plays never ran out";
        std::string script = before + Preamble();
        for (int i = 1; i <= last; ++i) script += Tap(i);
        script +=
            "wait 1\n"
            "press Close\n"  // no continue
            "wait 3\n"       // the gray-out, then the result
            "until-idle 10\n"
            "wait 0.2\n";
        return Run(folder, seed, port, script);
    }

    TempFolder dir;
    GameServer server;
    int runs = 0;
};

TEST_F(LeaderboardGameTest, TwoPlayersGetTheirRanksOnTheResultPopup) {
    nlohmann::json first = PlayGame("alice", 7, server.port());
    ASSERT_TRUE(HasPopup(first, "Result")) << first["popups"];
    EXPECT_EQ(first["leaderboard"]["label"], "Rank 1 of 1");
    const int firstScore = first["game"]["_score"];

    nlohmann::json second = PlayGame("bob", 11, server.port());
    ASSERT_TRUE(HasPopup(second, "Result")) << second["popups"];
    const int secondScore = second["game"]["_score"];
    const int rank = secondScore >= firstScore ? 1 : 2;
    EXPECT_EQ(second["leaderboard"]["label"], "Rank " + std::to_string(rank) + " of 2")
        << firstScore << " then " << secondScore;
    EXPECT_TRUE(second["msgBoxes"].empty());

    // Each install has its own id and secret, made by the server and kept in
    // the protected preferences (value and check record).
    const std::string a = first["prefs"]["Leaderboard_Id"];
    const std::string b = second["prefs"]["Leaderboard_Id"];
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
    EXPECT_EQ(first["prefs"]["Leaderboard_Secret"].get<std::string>().size(), 64u);
    EXPECT_TRUE(first["prefs"].contains("Leaderboard_Secret_encryption_check"));
}

TEST_F(LeaderboardGameTest, AnIdOfTheEarlierSchemeIsDroppedAndThePlayerStartsAfresh) {
    const std::string old = "0123456789abcdef0123456789abcdef";
    // The id the client once made itself: the server never made it, so it is not used.
    nlohmann::json end = PlayGame("dave", 7, server.port(), "pref Leaderboard_PlayerId string " + old + "\n");
    ASSERT_TRUE(HasPopup(end, "Result")) << end["popups"];
    EXPECT_EQ(end["leaderboard"]["label"], "Rank 1 of 1");
    EXPECT_FALSE(end["prefs"].contains("Leaderboard_PlayerId"));
    EXPECT_NE(end["prefs"]["Leaderboard_Id"], old);
}

TEST_F(LeaderboardGameTest, APlayerTheServerNoLongerKnowsIsMadeAfreshForTheNextGame) {
    nlohmann::json first = PlayGame("erin", 7, server.port());
    EXPECT_EQ(first["leaderboard"]["label"], "Rank 1 of 1");
    const std::string id = first["prefs"]["Leaderboard_Id"];
    // The server comes back with an empty store.
    server.Stop();
    GameServer fresh;
    fresh.SetLogSink([](const std::string&) {});
    GameServer::Options options;
    options.dataDir = dir.file("server2");
    options.keepAlive = false;
    options.requireReplay = true;
    std::filesystem::create_directories(options.dataDir);
    ASSERT_TRUE(fresh.Start(options));
    // The same install (its player kept in the protected preferences) plays again.
    const std::string keep = KeptPlayer(first);
    ASSERT_NE(keep.find("Leaderboard_Secret_encryption_check"), std::string::npos) << keep;
    nlohmann::json second = PlayGame("erin-again", 7, fresh.port(), keep);
    EXPECT_EQ(second["leaderboard"]["label"], "") << "that score was refused";
    EXPECT_TRUE(second["msgBoxes"].empty());
    ASSERT_TRUE(second["prefs"].contains("Leaderboard_Id")) << "a new player was made at once";
    EXPECT_NE(second["prefs"]["Leaderboard_Id"], id);
    // The next game's score counts.
    nlohmann::json third = PlayGame("erin-third", 11, fresh.port(), KeptPlayer(second));
    EXPECT_EQ(third["leaderboard"]["label"], "Rank 1 of 1");
    EXPECT_EQ(third["prefs"]["Leaderboard_Id"], second["prefs"]["Leaderboard_Id"]);
}

TEST_F(LeaderboardGameTest, WithTheServerDownTheGamePlaysOnWithoutBoxOrRank) {
    const int port = server.port();
    server.Stop();
    nlohmann::json end = PlayGame("carol", 7, port);
    ASSERT_TRUE(HasPopup(end, "Result")) << end["popups"];
    EXPECT_TRUE(end["msgBoxes"].empty()) << end["msgBoxes"];
    EXPECT_EQ(end["leaderboard"]["label"], "");
    EXPECT_EQ(end["leaderboard"]["enabled"], true);
}

}  // namespace
