// The leaderboard's best unsent score: a game that ends while the server is
// away is not lost; it is kept in the preferences and sent at the next
// contact (the next game's submission or the next start).
#include <gtest/gtest.h>

#include "GameServer.h"
#include "ScoreStore.h"
#include "engine/Prefs.h"
#include "services/Leaderboard.h"
#include "services/PlayerCredentials.h"
#include "tests/network/NetworkFixture.h"

namespace {

class LeaderboardUnsentTest : public NetworkTest {
  protected:
    void SetUp() override {
        NetworkTest::SetUp();
        Settings::Set("server.host", "127.0.0.1");
        Settings::Set("server.port", std::to_string(server.port()));
    }
    // The best score the server keeps for this install.
    int64_t ServerBest() {
        std::string error;
        auto store = ScoreStore::Open("sqlite:" + app.dataDir().path() + "/leaderboard.sqlite", error);
        if (!store || !PlayerCredentials::Has()) return -1;
        auto rank = store->Submit(GameServer::kBoard, PlayerCredentials::Id(), 0);
        return rank ? rank->best : -1;
    }
    bool Delivered() {
        return Idle() && Until([] { return Leaderboard::UnsentBest() == 0; }, 2.0);
    }
};

TEST_F(LeaderboardUnsentTest, TheBestUnsentScoreIsKeptAndSentAtTheNextContact) {
    ServerBehaviour down;
    down.httpStatus = 503;
    server.SetBehaviour("LeaderboardSubmit", down);
    Leaderboard::StartIfEnabled();
    Leaderboard* board = Leaderboard::Instance();
    board->SubmitScore(5000);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Leaderboard::UnsentBest(), 5000);
    EXPECT_EQ(Prefs::GetString(Leaderboard::kUnsentBestKey), "5000");
    board->SubmitScore(300);  // a lower one does not replace it
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Leaderboard::UnsentBest(), 5000);

    // The server is back for a game of 40: the 5,000 goes too.
    server.ClearBehaviours();
    board->SubmitScore(40);
    ASSERT_TRUE(Delivered());
    EXPECT_FALSE(Prefs::HasKey(Leaderboard::kUnsentBestKey));
    EXPECT_EQ(ServerBest(), 5000);
    ASSERT_TRUE(Until([&] { return board->HasRank(); }));
    EXPECT_EQ(board->rank(), 1);

    // A score kept by an earlier run goes out when the next start contacts the server.
    Prefs::SetString(Leaderboard::kUnsentBestKey, "7000");
    Leaderboard::StartIfEnabled();
    ASSERT_TRUE(Delivered());
    EXPECT_EQ(ServerBest(), 7000);
}

// The transport is plain HTTP by default: a server that is not on this
// machine gets a warning line, once, at start.
TEST_F(LeaderboardUnsentTest, PlainHttpToAnotherMachineIsWarnedAbout) {
    struct Case {
        const char* host;
        const char* https;
        bool warned;
    };
    for (const Case& c : {Case{"127.0.0.1", "false", false}, Case{"localhost", "false", false},
                          Case{"scores.example.org", "false", true},
                          Case{"scores.example.org", "true", false}, Case{"10.0.0.7", "false", true}}) {
        SCOPED_TRACE(std::string(c.host) + " https=" + c.https);
        LogCapture lines;
        Settings::Set("server.host", c.host);
        Settings::Set("server.https", c.https);
        Leaderboard::StartIfEnabled();
        EXPECT_EQ(lines.Contains("answers could be read or forged on the way"), c.warned);
        WebConnector::Stop();
    }
}

}  // namespace
