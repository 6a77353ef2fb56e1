// The online leaderboard end to end: the program plays whole games in two
// data folders against one reference server in this process; the result
// popup shows the ranks the server gives. With the server gone the game
// plays on: no box, no rank.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/LeaderboardFixture.h"

using namespace program_test;

namespace {

class LeaderboardGameTest : public LeaderboardFixture {
  protected:
    void SetUp() override {
        LeaderboardFixture::SetUp();
        if (!HasFatalFailure()) StartServer(server, ReplayingServer("server"));
    }

    // A server that replays each game it is sent and keeps the score it computed.
    GameServer::Options ReplayingServer(const std::string& folder) {
        GameServer::Options options = ServerOptions(folder);
        options.requireReplay = true;
        return options;
    }

    // A whole game: taps until the plays run out, the continue declined, the
    // result popup open and the leaderboard's answer in.
    nlohmann::json PlayGame(const std::string& folder, int seed, int port, const std::string& before = "") {
        std::string probe = before + kPreamble;
        for (int i = 1; i <= kMaxTaps; ++i)
            probe += Tap(i) + "dump " + dir.file(folder + "-tap" + std::to_string(i) + ".json") + "\n";
        Play(folder + "-probe", seed, port, probe);
        int last = 0;
        for (int i = 1; i <= kMaxTaps && !last; ++i)
            if (HasPopup(ReadJsonFile(dir.file(folder + "-tap" + std::to_string(i) + ".json")), "Continue"))
                last = i;
        EXPECT_GT(last, 0) << "the plays never ran out";
        std::string script = before + kPreamble;
        for (int i = 1; i <= last; ++i) script += Tap(i);
        script +=
            "wait 1\n"
            "press Close\n"  // no continue
            "wait 3\n"       // the gray-out, then the result
            "until-idle 10\n"
            "wait 0.2\n";
        return Play(folder, seed, port, script).dump;
    }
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
    StartServer(fresh, ReplayingServer("server2"));
    if (HasFatalFailure()) return;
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
