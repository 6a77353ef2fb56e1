// Both score stores behave alike (best kept, ranks with shared ties, a
// board's top, a rank without submitting, players, nonces, shared secrets,
// event counts), and two server processes on one port share a Redis
// store: a nonce used on one is refused on the other. Redis runs as a real
// redis-server on a free loopback port; without one the Redis cases skip.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "ServerFixture.h"
#include "SqliteScoreStore.h"

namespace {

using namespace server_test;

// A redis-server of this test on a free port; stops with the object.
class RedisProcess {
  public:
    // Each early return leaves _ready false, which callers read through ready() to skip. When the
    // program is missing, nothing is forked and _pid stays -1.
    RedisProcess() {
        if (std::system("command -v redis-server >/dev/null 2>&1") != 0) return;
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        // sin_port is still 0 here, so the kernel picks a free port and getsockname reads it back.
        // The socket is closed again so that redis-server can bind the same number.
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        _port = ntohs(a.sin_port);
        close(fd);
        _pid = fork();
        if (_pid == 0) {
            const std::string port = std::to_string(_port);
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            execlp("redis-server", "redis-server", "--port", port.c_str(), "--bind", "127.0.0.1", "--save",
                   "", "--appendonly", "no", "--dir", "/tmp", "--loglevel", "warning",
                   static_cast<char*>(nullptr));
            // Reached only when execlp fails. _exit ends the child without running the exit
            // handlers or flushing the stdio buffers it copied from the test process.
            _exit(127);
        }
        for (int i = 0; i < 200; ++i) {  // up to 2 s for it to listen
            // An accepted connection is the sign that the server is up. If the child died at once,
            // the tries run out and ready() stays false.
            int c = server_test::Connect(_port);
            if (c >= 0) {
                close(c);
                _ready = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~RedisProcess() {
        // The guard matters: kill with -1 would signal every process this user may signal. waitpid
        // then reaps the child, so it is gone before the next test goes on.
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }
    bool ready() const { return _ready; }
    std::string address() const { return "redis://127.0.0.1:" + std::to_string(_port); }

  private:
    pid_t _pid = -1;
    int _port = 0;
    bool _ready = false;
};

// Each TEST_P below runs once per store name, on a store opened for that test alone. A skip or a
// failed assertion in SetUp keeps the test body from running, so bodies may use store unchecked.
class ScoreStoreTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        if (std::string(GetParam()) == "redis") {
            redis = std::make_unique<RedisProcess>();
            if (!redis->ready())
                GTEST_SKIP() << "redis-server is not installed (scripts/deps.sh installs it)";
            address = redis->address();
        } else {
            address = "sqlite:" + dir.file("scores.sqlite");
        }
        std::string error;
        store = ScoreStore::Open(address, error);
        ASSERT_TRUE(store) << error;
    }
    // Members are destroyed in reverse order: store goes first, while the Redis process and the
    // folder it may use still exist.
    TempFolder dir;
    std::unique_ptr<RedisProcess> redis;
    std::string address;
    std::unique_ptr<ScoreStore> store;
};

TEST_P(ScoreStoreTest, KeepsTheBestAndRanksWithSharedTies) {
    struct Step {
        const char* board;
        const char* player;
        int64_t score;
        int64_t rank, count, best;
    };
    // A rank is one more than the number of strictly higher bests. After 500, 900 and 500, c has
    // only b above it and gets rank 2. d enters with 0 below three others, rank 4, then rises to 1
    // while the count stays 4, since a player counts once per board.
    const Step steps[] = {
        {"main", "a", 500, 1, 1, 500}, {"main", "b", 900, 1, 2, 900},
        {"main", "c", 500, 2, 3, 500},  // ties with a
        {"main", "a", 100, 2, 3, 500},  // a lower score keeps the best
        {"main", "d", 0, 4, 4, 0},     {"main", "d", ScoreStore::kMaxScore, 1, 4, ScoreStore::kMaxScore},
        {"daily", "a", 7, 1, 1, 7},  // each board on its own
    };
    // The rows build on each other in one store, so their order is part of the expected values.
    for (const Step& s : steps) {
        auto r = store->Submit(s.board, s.player, s.score);
        ASSERT_TRUE(r) << s.player << " " << s.score;
        EXPECT_EQ(r->rank, s.rank) << s.player << " " << s.score;
        EXPECT_EQ(r->count, s.count) << s.player << " " << s.score;
        EXPECT_EQ(r->best, s.best) << s.player << " " << s.score;
    }
}

TEST_P(ScoreStoreTest, PlayersNoncesAndEventCounts) {
    EXPECT_TRUE(store->AddPlayer("p1", "s1"));
    EXPECT_FALSE(store->AddPlayer("p1", "other")) << "an id is made once";
    // The refused second call must leave the first secret in place.
    EXPECT_EQ(store->PlayerSecret("p1"), "s1");
    EXPECT_EQ(store->PlayerSecret("p2"), std::nullopt);
    EXPECT_EQ(store->ClaimNonce("n1", 60), ScoreStore::Claim::Fresh);
    EXPECT_EQ(store->ClaimNonce("n1", 60), ScoreStore::Claim::Seen);
    EXPECT_EQ(store->ClaimNonce("n2", 60), ScoreStore::Claim::Fresh);
    // Counts are kept per key: "k" reaches 2 while "other" starts at 1.
    EXPECT_EQ(store->CountEvent("k", 3600), 1);
    EXPECT_EQ(store->CountEvent("k", 3600), 2);
    EXPECT_EQ(store->CountEvent("other", 3600), 1);
}

TEST_P(ScoreStoreTest, TopOfABoardRankWithoutSubmittingAndSharedSecrets) {
    for (const auto& [player, score] :
         std::vector<std::pair<const char*, int64_t>>{{"a", 30}, {"b", 90}, {"c", 60}, {"d", 60}, {"e", 10}})
        ASSERT_TRUE(store->Submit("day", player, score));
    // Higher than every score on "day", so a mix-up of boards would show in the top and in the
    // count.
    ASSERT_TRUE(store->Submit("other", "z", 1000));
    auto top = store->Top("day", 3);
    ASSERT_TRUE(top);
    ASSERT_EQ(top->size(), 3u);
    EXPECT_EQ((*top)[0].playerId, "b");
    EXPECT_EQ((*top)[0].best, 90);
    // c and d tie at 60, so only the scores are checked and either order of the two passes.
    EXPECT_EQ((*top)[1].best, 60);
    EXPECT_EQ((*top)[2].best, 60);
    auto all = store->Top("day", 10);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 5u);
    // A board without scores gives an empty list, not a missing value.
    auto none = store->Top("empty", 10);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());

    struct Case {
        const char* player;
        int64_t rank, best;
    };
    // a has b, c and d above it, hence rank 4. An unknown player gets rank 0 and best 0, but still
    // the board's real count.
    for (const Case& c : {Case{"b", 1, 90}, Case{"d", 2, 60}, Case{"a", 4, 30}, Case{"nobody", 0, 0}}) {
        auto r = store->RankOf("day", c.player);
        ASSERT_TRUE(r) << c.player;
        EXPECT_EQ(r->rank, c.rank) << c.player;
        EXPECT_EQ(r->best, c.best) << c.player;
        EXPECT_EQ(r->count, 5) << c.player;
    }
    auto unknownBoard = store->RankOf("empty", "a");
    ASSERT_TRUE(unknownBoard);
    EXPECT_EQ(unknownBoard->rank, 0);
    EXPECT_EQ(unknownBoard->count, 0);

    EXPECT_EQ(store->SharedSecret("daily", "first"), "first");
    EXPECT_EQ(store->SharedSecret("daily", "second"), "first") << "the first caller's secret is kept";
    EXPECT_EQ(store->SharedSecret("other", "x"), "x");
}

// SetUp compares these names: "redis" starts a process, any other value opens an SQLite file.
INSTANTIATE_TEST_SUITE_P(Stores, ScoreStoreTest, ::testing::Values("sqlite", "redis"));

// Two GameServer objects in this process stand for the two processes. They share nothing but the
// port and the Redis store, so a resend can be refused by both only through that store.
TEST_F(ServerTest, TwoProcessesOnOnePortShareTheirRedisStore) {
    RedisProcess redis;
    if (!redis.ready()) GTEST_SKIP() << "redis-server is not installed (scripts/deps.sh installs it)";
    options.store = redis.address();
    options.reusePort = true;
    options.keepAlive = false;
    Start();
    GameServer other;
    other.SetLogSink([](const std::string&) {});
    // Copied once all options are set, so both servers use the same store and port sharing. The
    // port is then replaced by the one the first server really listens on.
    GameServer::Options second = options;
    second.port = server.port();
    ASSERT_TRUE(other.Start(second)) << "SO_REUSEPORT lets a second server take the same port";

    const Player p = Register();
    // Register returns an empty Player when refused, so this stops the test before it signs with
    // an empty secret.
    ASSERT_EQ(p.id.size(), 32u);
    // The kernel spreads connections over both; whichever serves, the store decides.
    const nlohmann::json record = Signed(p, 4242);
    // The record was signed once, so the resends below carry the very same signature and differ in
    // nothing.
    auto first = Call("LeaderboardSubmit", record);
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)["_result"], 1);
    for (int i = 0; i < 8; ++i) {
        auto again = Call("LeaderboardSubmit", record);
        ASSERT_TRUE(again);
        EXPECT_EQ((*again)["_result"], 23);
    }
    // Ten connections have been made by now: the registration, the first submission and eight
    // resends.
    EXPECT_GT(other.requestCount(), 0) << "the second process served some";
    EXPECT_GT(server.requestCount(), 0) << "the first process served some";
}

}  // namespace
