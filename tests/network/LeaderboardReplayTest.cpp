// The leaderboard client with a server that replays games: a score goes
// with its game's replay, a refused replay is logged with its state and not
// kept for the next contact, and the daily challenge is asked for and
// played once.
#include <gtest/gtest.h>

#include "GameServer.h"
#include "engine/Prefs.h"
#include "game/DailyGame.h"
#include "services/Leaderboard.h"
#include "services/PlayerCredentials.h"
#include "tests/network/NetworkFixture.h"
#include "tests/support/BuildPaths.h"
#include "tests/tools/ScoringSeed.h"
#include "tests/tools/ServerFixture.h"

namespace {

using server_test::ScoringSeed;

// Each test starts with a server that judges replays and with player credentials already issued,
// so a test's first submission does not have to wait for registration.
class LeaderboardReplayTest : public NetworkTest {
  protected:
    void SetUp() override {
        // The base class starts the server with requireReplay off. Options cannot change under a
        // running server here, so it is stopped and started again with a fresh Options that leaves
        // that field at its default.
        NetworkTest::SetUp();
        // The same server, now requiring replays played with the game's tuning.
        server.Stop();
        GameServer::Options options;
        options.dataDir = app.dataDir().path();
        options.keepAlive = false;
        options.assetsDir = std::string(SourceDir()) + "/assets";
        ASSERT_TRUE(server.Start(options));
        // The port is read only after the restart, since the new server may listen on another one.
        // Both settings must be in place before StartIfEnabled makes contact.
        Settings::Set("server.host", "127.0.0.1");
        Settings::Set("server.port", std::to_string(server.port()));
        Leaderboard::StartIfEnabled();
        ASSERT_TRUE(Until([] { return PlayerCredentials::Has(); }));
    }
};

TEST_F(LeaderboardReplayTest, AReplayedScoreIsRankedAndAForgedOneIsRefusedAndNotKept) {
    Leaderboard* board = Leaderboard::Instance();
    // Score and replay come from one played game, so they agree; the cases below break that
    // agreement on purpose.
    const Replay game = GreedyReplay(CoreTuning{}, ScoringSeed(31));
    board->SubmitScore(game.score, game.ToJson());
    ASSERT_TRUE(Until([&] { return board->HasRank(); }));
    EXPECT_EQ(board->rank(), 1);
    EXPECT_EQ(Leaderboard::UnsentBest(), 0);

    struct Case {
        const char* what;
        int64_t score;
        nlohmann::json replay;
        const char* logged;
    };
    Replay other = game;
    // Only the tuning differs from the accepted replay. Its case raises the score as well, yet
    // expects state 11, so the tuning mismatch is what gets reported.
    other.tuning = "0123456789abcdef";
    const std::vector<Case> cases = {
        {"a raised score", game.score + 500, game.ToJson(), "state 6, refused: the server's replay"},
        {"another tuning", game.score + 600, other.ToJson(), "state 11, refused: the game's tuning"},
    };
    for (const Case& c : cases) {
        // A new capture per case keeps a line logged by the previous case from satisfying this
        // one.
        LogCapture log;
        board->SubmitScore(c.score, c.replay);
        EXPECT_TRUE(Idle()) << c.what;
        EXPECT_TRUE(Until([&] { return log.Contains(c.logged); })) << c.what;
        // The accepted game had set a rank, so a refused submission must also clear the rank
        // already held.
        EXPECT_FALSE(board->HasRank()) << c.what;
        EXPECT_EQ(Leaderboard::UnsentBest(), 0) << c.what << ": the server will never take it";
    }
    // Without a replay the score is refused too, but kept: the state says nothing of the game.
    LogCapture log;
    board->SubmitScore(game.score + 700);
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(Until([&] { return log.Contains("state 0, refused: no replay"); }));
    EXPECT_EQ(Leaderboard::UnsentBest(), game.score + 700);
}

TEST_F(LeaderboardReplayTest, AnUnsentScoreGoesLaterWithItsReplay) {
    ServerBehaviour down;
    down.httpStatus = 503;
    // Only submissions fail with 503; the credentials from SetUp stay valid.
    server.SetBehaviour("LeaderboardSubmit", down);
    Leaderboard* board = Leaderboard::Instance();
    const Replay game = GreedyReplay(CoreTuning{}, ScoringSeed(32));
    board->SubmitScore(game.score, game.ToJson());
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Leaderboard::UnsentBest(), game.score);
    EXPECT_TRUE(Prefs::HasKey(Leaderboard::kUnsentReplayKey));
    server.ClearBehaviours();
    Leaderboard::StartIfEnabled();  // the next start
    ASSERT_TRUE(Idle());
    // A bare score would be refused with state 0 and stay kept, as the test above shows, so
    // reaching 0 means the replay travelled with the score.
    ASSERT_TRUE(Until([] { return Leaderboard::UnsentBest() == 0; }));
    EXPECT_FALSE(Prefs::HasKey(Leaderboard::kUnsentReplayKey));
}

TEST_F(LeaderboardReplayTest, TheDailyChallengeIsDealtAndPlayedOnce) {
    Leaderboard* board = Leaderboard::Instance();
    std::optional<Leaderboard::Daily> daily;
    board->RequestDaily([&](const Leaderboard::Daily& d) { daily = d; });
    ASSERT_TRUE(Until([&] { return daily.has_value(); }));
    ASSERT_TRUE(daily->ok);
    EXPECT_EQ(daily->date.size(), 10u);
    EXPECT_EQ(daily->rank, 0);
    EXPECT_FALSE(daily->played);

    const Replay game = GreedyReplay(CoreTuning{}, daily->seed);
    std::vector<int> states;
    int64_t rank = 0;
    // The rank is taken only from state 1, so the second, refused attempt cannot overwrite it. The
    // length of states tells the waits below which answer has arrived.
    auto listen = [&](int state, int64_t r, int64_t) {
        states.push_back(state);
        if (state == 1) rank = r;
    };
    board->SubmitDaily(daily->date, game.score, game.ToJson(), listen);
    ASSERT_TRUE(Until([&] { return states.size() == 1; }));
    EXPECT_EQ(states[0], 1);
    EXPECT_EQ(rank, 1);
    LogCapture log;
    board->SubmitDaily(daily->date, game.score, game.ToJson(), listen);
    ASSERT_TRUE(Until([&] { return states.size() == 2; }));
    EXPECT_EQ(states[1], Leaderboard::kStateDailyPlayed);
    EXPECT_TRUE(log.Contains("played already"));

    // Without the reset the wait would end at once on the first answer, which still says the day
    // is unplayed.
    daily.reset();
    board->RequestDaily([&](const Leaderboard::Daily& d) { daily = d; });
    ASSERT_TRUE(Until([&] { return daily.has_value(); }));
    EXPECT_TRUE(daily->played);
    EXPECT_EQ(daily->rank, 1);
    EXPECT_EQ(daily->best, game.score);
    ASSERT_EQ(daily->top.size(), 1u);
    EXPECT_EQ(daily->top[0].score, game.score);
    EXPECT_EQ(daily->top[0].name, PlayerCredentials::Id().substr(0, 8));
}

TEST_F(LeaderboardReplayTest, TheGameTakesTheServersDealAndItsOwnAndIsToldWhenTheServerIsAway) {
    std::optional<DailyGame::Deal> deal;
    DailyGame::Fetch([&](const DailyGame::Deal& d) { deal = d; });
    ASSERT_TRUE(Until([&] { return deal.has_value(); }));
    EXPECT_TRUE(deal->online);
    // Asks the server directly, past the client, to have an independent answer to compare the deal
    // with.
    const server_test::Answer plain =
        server_test::Exchange(server.port(), "GET /daily HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const auto j = nlohmann::json::parse(plain.body, nullptr, false);
    EXPECT_EQ(deal->date, j.value("date", ""));
    EXPECT_EQ(deal->seed, j.value("seed", 0u));

    server.Stop();
    std::optional<int> state;
    // The score of 10 and the empty replay are never judged, because nothing is listening any
    // more.
    Leaderboard::Instance()->SubmitDaily(deal->date, 10, nlohmann::json::object(),
                                         [&](int s, int64_t, int64_t) { state = s; });
    ASSERT_TRUE(Until([&] { return state.has_value(); }, 15.0));
    EXPECT_EQ(*state, -1) << "an attempt the server never had is told as such";
    deal.reset();
    DailyGame::Fetch([&](const DailyGame::Deal& d) { deal = d; });
    ASSERT_TRUE(Until([&] { return deal.has_value(); }, 15.0));
    EXPECT_FALSE(deal->online);
    // With no server the seed follows from the date alone, so it can be computed again here.
    EXPECT_EQ(deal->seed, DailyGame::LocalSeed(deal->date));
}

}  // namespace
