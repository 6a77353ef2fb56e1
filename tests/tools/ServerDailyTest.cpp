// The daily challenge: one deal per UTC day, the same for every player and
// every server process of a store, handed out by the server; a board of its
// own with its top 10 and the asking player's rank; one scored attempt per
// player and day, and only with a replay of the day's deal.
#include <chrono>
#include <string>
#include <vector>

#include "DailyChallenge.h"
#include "ReplayFixture.h"

namespace {

using namespace server_test;

class DailyTest : public ReplayServerTest {
  protected:
    void SetUp() override {
        ReplayServerTest::SetUp();
        // The deployment's secret, chosen so that greedy play on today's deal
        // scores and lasts: the tests compare longer and shorter games of it.
        std::string error;
        auto store = ScoreStore::Open("sqlite:" + dir.file("leaderboard.sqlite"), error);
        ASSERT_TRUE(store) << error;
        for (int i = 0;; ++i) {
            const std::string secret = "test-secret-" + std::to_string(i);
            const uint32_t seed = DailyChallenge(secret).Seed(DailyChallenge::Today());
            const Replay r = GreedyReplay(CoreTuning{}, seed);
            if (r.score > GreedyReplay(CoreTuning{}, seed, 40).score && r.steps.size() > 100) {
                ASSERT_EQ(store->SharedSecret(DailyChallenge::kSecretName, secret), secret);
                break;
            }
        }
    }
    // The day's date and seed as the plain GET /daily tells them.
    std::pair<std::string, uint32_t> Today() {
        const Answer a =
            Exchange(server.port(), "GET /daily HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(a.status, 200);
        const auto j = nlohmann::json::parse(a.body, nullptr, false);
        if (j.is_discarded() || !j.contains("date") || !j.contains("seed")) return {"", 0};
        return {j["date"].get<std::string>(), j["seed"].get<uint32_t>()};
    }
    std::optional<nlohmann::json> Board(const Player* p = nullptr) {
        nlohmann::json r = nlohmann::json::object();
        if (p) {
            r["_playerId"] = p->id;
            RecordSignature::Sign(r, p->secret, RecordSignature::NowSeconds());
        }
        return Call("LeaderboardDaily", r);
    }
};

TEST(DailyChallengeTest, TheSeedIsFixedByTheDateAndTheSecretAlone) {
    const DailyChallenge a("secret-one"), b("secret-two");
    EXPECT_EQ(a.Seed("2027-01-02"), DailyChallenge("secret-one").Seed("2027-01-02"));
    EXPECT_NE(a.Seed("2027-01-02"), a.Seed("2027-01-03"));
    EXPECT_NE(a.Seed("2027-01-02"), b.Seed("2027-01-02"));
    using namespace std::chrono;
    const system_clock::time_point lateOnTheFirst = sys_days{2027y / 1 / 1} + 23h + 59min + 59s;
    EXPECT_EQ(DailyChallenge::DateOf(lateOnTheFirst), "2027-01-01");
    EXPECT_EQ(DailyChallenge::DateOf(lateOnTheFirst + 1s), "2027-01-02");
}

TEST_F(DailyTest, EveryPlayerAndEveryProcessOfTheStoreGetsTheSameDealForToday) {
    Start();
    const auto [date, seed] = Today();
    EXPECT_EQ(date, DailyChallenge::Today());
    const Player alice = Register(), bob = Register();
    auto forAlice = Board(&alice), forBob = Board(&bob), forNobody = Board();
    for (const auto& ack : {forAlice, forBob, forNobody}) {
        ASSERT_TRUE(ack);
        EXPECT_EQ((*ack)["_result"], 1);
        EXPECT_EQ((*ack)["_date"], date);
        EXPECT_EQ((*ack)["_seed"], seed);
    }
    // A second process on the same store hands out the same deal.
    GameServer second;
    second.SetLogSink([](const std::string&) {});
    GameServer::Options o = options;
    o.port = 0;
    ASSERT_TRUE(second.Start(o));
    const Answer a =
        Exchange(second.port(), "GET /daily HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(nlohmann::json::parse(a.body, nullptr, false).value("seed", 0u), seed);
    // Another deployment (another store) has another deal.
    GameServer other;
    other.SetLogSink([](const std::string&) {});
    TempFolder elsewhere;
    o.dataDir = elsewhere.path();
    ASSERT_TRUE(other.Start(o));
    const Answer b =
        Exchange(other.port(), "GET /daily HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    EXPECT_NE(nlohmann::json::parse(b.body, nullptr, false).value("seed", 0u), seed);
}

TEST_F(DailyTest, OneScoredAttemptPerDayAndOnlyOnTheDaysDeal) {
    Start();
    const auto [date, seed] = Today();
    const Player p = Register();
    const nlohmann::json daily = {{"_daily", date}};
    const Replay short_ = GreedyReplay(CoreTuning{}, seed, 40);
    const Replay full = GreedyReplay(CoreTuning{}, seed);
    ASSERT_GT(full.score, short_.score);
    struct Case {
        const char* what;
        nlohmann::json record;
        int state;
    };
    const std::vector<Case> refusedFirst = {
        {"another deal", SignedReplay(p, GreedyReplay(CoreTuning{}, seed + 1), daily), 6},
        {"a bare score", Signed(p, 100), 0},
        {"a day long past", SignedReplay(p, short_, {{"_daily", "2020-01-01"}}), 0},
    };
    for (const Case& c : refusedFirst) {
        nlohmann::json record = c.record;
        if (!record.contains("_daily")) {
            record["_daily"] = date;
            record.erase(RecordSignature::kMac);
            RecordSignature::Sign(record, p.secret, RecordSignature::NowSeconds());
        }
        auto ack = Call("LeaderboardSubmit", record);
        ASSERT_TRUE(ack) << c.what;
        EXPECT_EQ((*ack)["_result"], c.state) << c.what;
    }
    // The first replay of the day's deal counts, on the day's board and not the main one.
    auto first = Call("LeaderboardSubmit", SignedReplay(p, short_, daily));
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)["_result"], 1);
    EXPECT_EQ((*first)["_bestScore"], short_.score);
    EXPECT_EQ((*first)["_daily"], date);
    // A second attempt is refused, better or not.
    auto second = Call("LeaderboardSubmit", SignedReplay(p, full, daily));
    ASSERT_TRUE(second);
    EXPECT_EQ((*second)["_result"], GameServer::kStateDailyPlayed);
    EXPECT_NE((*second)["_resultValue"].get<std::string>().find("played already"), std::string::npos);
    auto board = Board(&p);
    ASSERT_TRUE(board);
    EXPECT_EQ((*board)["_bestScore"], short_.score);
    EXPECT_EQ((*board)["_played"], true);
    // The day's deal played as an ordinary game goes to the main board.
    auto main = Call("LeaderboardSubmit", SignedReplay(p, full));
    ASSERT_TRUE(main);
    EXPECT_EQ((*main)["_result"], 1);
    EXPECT_EQ((*main)["_bestScore"], full.score);
    EXPECT_FALSE(main->contains("_daily"));
}

TEST_F(DailyTest, TheDaysBoardShowsItsTopTenAndTheAskingPlayersRank) {
    options.registrationsPerWindow = 100;
    Start();
    const auto [date, seed] = Today();
    // Twelve players, each stopping a few taps later than the one before.
    std::vector<Player> players;
    std::vector<int> scores;
    for (int i = 0; i < 12; ++i) {
        players.push_back(Register());
        const Replay r = GreedyReplay(CoreTuning{}, seed, 10 + 8 * i);
        scores.push_back(r.score);
        auto ack = Call("LeaderboardSubmit", SignedReplay(players.back(), r, {{"_daily", date}}));
        ASSERT_TRUE(ack);
        ASSERT_EQ((*ack)["_result"], 1) << i;
    }
    const Player late = Register();
    auto board = Board(&late);
    ASSERT_TRUE(board);
    const nlohmann::json& top = (*board)["_top"];
    ASSERT_EQ(top.size(), 10u);
    std::vector<int> sorted = scores;
    std::sort(sorted.rbegin(), sorted.rend());
    for (size_t i = 0; i < top.size(); ++i) {
        EXPECT_EQ(top[i]["_score"], sorted[i]) << i;
        EXPECT_EQ(top[i]["_name"].get<std::string>().size(), 8u) << "a short name, not the id";
        if (i > 0 && sorted[i] == sorted[i - 1]) EXPECT_EQ(top[i]["_rank"], top[i - 1]["_rank"]) << i;
    }
    EXPECT_EQ(top[0]["_rank"], 1);
    // A player without a score today has no rank yet and may still play.
    EXPECT_EQ((*board)["_rank"], 0);
    EXPECT_EQ((*board)["_played"], false);
    EXPECT_EQ((*board)["_playerCount"], 12);
    // The one who stopped first is last.
    auto worst = Board(&players.front());
    ASSERT_TRUE(worst);
    const int below = static_cast<int>(std::count(scores.begin(), scores.end(), scores.front()));
    EXPECT_EQ((*worst)["_rank"], 12 - below + 1);
    // Without the player's signature, nobody's rank is told.
    auto unsigned_ = Call("LeaderboardDaily", {{"_playerId", players.back().id}});
    ASSERT_TRUE(unsigned_);
    EXPECT_EQ((*unsigned_)["_result"], 15);
    EXPECT_FALSE(unsigned_->contains("_rank"));
}

}  // namespace
