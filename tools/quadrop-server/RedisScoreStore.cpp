/*
 * Keeps the leaderboard in Redis: a board is a sorted set, and player secrets, nonces, event
 * counters and shared secrets are plain keys under "qd:". An operation takes a connection through
 * a Lease, from the pool or newly opened, sends its commands and turns the reply into a result.
 * The Lease's destructor puts the connection back unless it broke. Open must succeed before the
 * other calls, as it sets the address that later connections use. What must not be split between
 * processes is left to Redis, in a script or a single conditional command.
 */
#include "RedisScoreStore.h"

#include <hiredis/hiredis.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// Raises the player's best and answers {best, players above, players}.
constexpr const char* kSubmitScript =
    "redis.call('ZADD', KEYS[1], 'GT', ARGV[2], ARGV[1]) "
    "local best = redis.call('ZSCORE', KEYS[1], ARGV[1]) "
    "return {best, redis.call('ZCOUNT', KEYS[1], '(' .. best, '+inf'), redis.call('ZCARD', KEYS[1])}";

// The player's {best, players above, players} without changing the board; {0, -1, players} when absent.
constexpr const char* kRankScript =
    "local best = redis.call('ZSCORE', KEYS[1], ARGV[1]) "
    "local n = redis.call('ZCARD', KEYS[1]) "
    "if not best then return {0, -1, n} end "
    "return {best, redis.call('ZCOUNT', KEYS[1], '(' .. best, '+inf'), n}";

struct ReplyFree {
    void operator()(redisReply* r) const { freeReplyObject(r); }
};
using Reply = std::unique_ptr<redisReply, ReplyFree>;

// Wall clock rather than a steady clock, so that processes sharing one Redis compute the same
// window number in CountEvent.
int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Takes both reply forms because the scripts mix them: a score arrives as text, the counts as
// integers. "1200" and 1200 both give 1200; nil, an error or text without a number gives nullopt.
std::optional<int64_t> Integer(const redisReply* r) {
    if (!r) return std::nullopt;
    if (r->type == REDIS_REPLY_INTEGER) return static_cast<int64_t>(r->integer);
    if (r->type == REDIS_REPLY_STRING) {
        // Scores come back as the text of a double; they are whole numbers below 2^53.
        char* end = nullptr;
        const double d = std::strtod(r->str, &end);
        if (end == r->str) return std::nullopt;
        return static_cast<int64_t>(d);
    }
    return std::nullopt;
}

}  // namespace

void RedisScoreStore::ContextFree::operator()(redisContext* c) const {
    redisFree(c);
}

// A connection for this call; back to the pool unless it broke.
class RedisScoreStore::Lease {
  public:
    explicit Lease(RedisScoreStore& store) : _store(store) {
        {
            // The lock covers only the pool. Connecting happens after its release, since that can
            // take seconds and would hold up the other callers.
            std::lock_guard<std::mutex> lock(store._poolMutex);
            if (!store._free.empty()) {
                _c = std::move(store._free.back());
                store._free.pop_back();
            }
        }
        if (!_c) {
            std::string error;
            _c = store.Connect(error);
            // The lease stays empty, so callers must test it before Command, which uses the
            // context unchecked.
            if (!_c) std::fprintf(stderr, "leaderboard: %s\n", error.c_str());
        }
    }
    ~Lease() {
        // hiredis sets err when the connection or the protocol fails, and such a context cannot be
        // used again, so it is freed. An error reply from Redis does not set err, and that
        // connection returns to the pool.
        if (_c && !_c->err) _store.Give(std::move(_c));
    }
    explicit operator bool() const { return _c != nullptr; }
    // One command; a null reply (broken connection) is logged.
    template <class... A>
    Reply Command(const char* format, A... args) {
        // The arguments pass through C varargs: each %b takes a pointer and then a size_t length,
        // so a key or id with spaces or zero bytes stays one argument.
        Reply r(static_cast<redisReply*>(redisCommand(_c.get(), format, args...)));
        if (!r) std::fprintf(stderr, "leaderboard: redis: %s\n", _c->errstr);
        return r;
    }
    redisContext* get() const { return _c.get(); }

  private:
    RedisScoreStore& _store;
    Context _c;
};

RedisScoreStore::RedisScoreStore() = default;
RedisScoreStore::~RedisScoreStore() = default;

RedisScoreStore::Context RedisScoreStore::Connect(std::string& error) {
    const timeval timeout{2, 0};
    Context c(redisConnectWithTimeout(_host.c_str(), _port, timeout));
    // A null context means that none could be allocated; otherwise the context carries the error
    // text, which is copied before it is freed.
    if (!c || c->err) {
        error = "cannot reach redis at " + _host + ":" + std::to_string(_port) + ": " +
                (c ? c->errstr : "out of memory");
        return nullptr;
    }
    redisSetTimeout(c.get(), timeout);  // a stalled server fails the call instead of hanging a thread
    return c;
}

void RedisScoreStore::Give(Context c) {
    std::lock_guard<std::mutex> lock(_poolMutex);
    // There is no cap here: the pool grows to the largest number of leases held at the same time.
    _free.push_back(std::move(c));
}

bool RedisScoreStore::Open(const std::string& host, int port, std::string& error) {
    // Written without a lock while Connect reads them, so Open must finish before other threads
    // use the store.
    _host = host;
    _port = port;
    Context c = Connect(error);
    if (!c) return false;
    // A successful connect shows only that something listens. An error reply also fails here, so a
    // Redis that refuses commands is noticed at start; the tested connection becomes the first in
    // the pool.
    Reply r(static_cast<redisReply*>(redisCommand(c.get(), "PING")));
    if (!r || r->type == REDIS_REPLY_ERROR) {
        error = "redis at " + host + ":" + std::to_string(port) + " does not answer PING";
        return false;
    }
    Give(std::move(c));
    return true;
}

// Gives the rank after the score was counted. If the board holds 900, 700 and 500 and the player
// with 700 submits 600, GT keeps 700, one score is above it, and the result is Rank{2, 3, 700}.
// Only strictly higher scores count as above, so equal scores share a rank.
std::optional<ScoreStore::Rank> RedisScoreStore::Submit(const std::string& board, const std::string& playerId,
                                                        int64_t score) {
    Lease c(*this);
    if (!c) return std::nullopt;
    const std::string key = "qd:board:" + board;
    const std::string value = std::to_string(score);
    // The 1 is the number of keys: the board is KEYS[1], then the player is ARGV[1] and the score
    // ARGV[2]. The script runs as one step, so no other submission falls between the update and
    // the counts.
    Reply r = c.Command("EVAL %s 1 %b %b %b", kSubmitScript, key.data(), key.size(), playerId.data(),
                        playerId.size(), value.data(), value.size());
    if (!r || r->type != REDIS_REPLY_ARRAY || r->elements != 3) {
        if (r && r->type == REDIS_REPLY_ERROR) std::fprintf(stderr, "leaderboard: redis: %s\n", r->str);
        return std::nullopt;
    }
    auto best = Integer(r->element[0]);
    auto above = Integer(r->element[1]);
    auto count = Integer(r->element[2]);
    if (!best || !above || !count) return std::nullopt;
    return Rank{*above + 1, *count, *best};
}

// NX leaves an existing secret untouched. False means either a taken id or a failed call; the
// caller cannot tell which.
bool RedisScoreStore::AddPlayer(const std::string& playerId, const std::string& secret) {
    Lease c(*this);
    if (!c) return false;
    const std::string key = "qd:player:" + playerId;
    Reply r = c.Command("SET %b %b NX", key.data(), key.size(), secret.data(), secret.size());
    return r && r->type == REDIS_REPLY_STATUS;  // nil when the id is taken
}

// An unknown player and a failed call both give nullopt.
std::optional<std::string> RedisScoreStore::PlayerSecret(const std::string& playerId) {
    Lease c(*this);
    if (!c) return std::nullopt;
    const std::string key = "qd:player:" + playerId;
    Reply r = c.Command("GET %b", key.data(), key.size());
    if (!r || r->type != REDIS_REPLY_STRING) return std::nullopt;
    return std::string(r->str, r->len);
}

// Test and set are one command, so of several processes claiming the same nonce only one gets
// Fresh. Once ttlSeconds have passed the key is gone and the nonce counts as Fresh again.
ScoreStore::Claim RedisScoreStore::ClaimNonce(const std::string& nonce, int ttlSeconds) {
    Lease c(*this);
    if (!c) return Claim::Failed;
    const std::string key = "qd:nonce:" + nonce;
    // Redis rejects an expiry of 0 or less, so the shortest is one second.
    Reply r = c.Command("SET %b 1 NX EX %d", key.data(), key.size(), ttlSeconds > 0 ? ttlSeconds : 1);
    if (!r || r->type == REDIS_REPLY_ERROR) return Claim::Failed;
    // With NX, Redis answers OK when it set the key and nil when the key was there.
    return r->type == REDIS_REPLY_STATUS ? Claim::Fresh : Claim::Seen;
}

// Counts in fixed windows, not sliding ones, and includes the current event. With a window of
// 3600, second 7300 falls in window 2, which ends at 10800; the next event after that starts again
// at 1.
std::optional<int64_t> RedisScoreStore::CountEvent(const std::string& key, int windowSeconds) {
    Lease c(*this);
    if (!c) return std::nullopt;
    const int seconds = windowSeconds > 0 ? windowSeconds : 1;
    const std::string k = "qd:event:" + key + ":" + std::to_string(NowSeconds() / seconds);
    // Both in one round trip.
    redisAppendCommand(c.get(), "INCR %b", k.data(), k.size());
    // Twice the window, so the counter outlives the window it belongs to and then removes itself.
    redisAppendCommand(c.get(), "EXPIRE %b %d", k.data(), k.size(), 2 * seconds);
    void* first = nullptr;
    void* second = nullptr;
    // Replies come in the order of the commands, and both must be read: one left over would be
    // taken as the answer to the next command on this pooled connection. If reading fails, err is
    // set and the lease drops the connection.
    if (redisGetReply(c.get(), &first) != REDIS_OK) return std::nullopt;
    Reply count(static_cast<redisReply*>(first));
    if (redisGetReply(c.get(), &second) != REDIS_OK) return std::nullopt;
    Reply expire(static_cast<redisReply*>(second));
    return Integer(count.get());
}

std::optional<std::vector<ScoreStore::Entry>> RedisScoreStore::Top(const std::string& board, int count) {
    Lease c(*this);
    if (!c) return std::nullopt;
    const std::string key = "qd:board:" + board;
    // The end index is inclusive, so a count of 10 asks for 0 to 9.
    Reply r = c.Command("ZREVRANGE %b 0 %d WITHSCORES", key.data(), key.size(), count > 0 ? count - 1 : -1);
    if (!r || r->type != REDIS_REPLY_ARRAY || r->elements % 2 != 0) return std::nullopt;
    std::vector<Entry> out;
    if (count <= 0) return out;
    // The reply is flat, id and score in turn: three players give six elements. One unusable pair
    // fails the whole call rather than giving a shortened list.
    for (size_t i = 0; i + 1 < r->elements; i += 2) {
        const redisReply* id = r->element[i];
        auto best = Integer(r->element[i + 1]);
        if (!id || id->type != REDIS_REPLY_STRING || !best) return std::nullopt;
        out.push_back({std::string(id->str, id->len), *best});
    }
    return out;
}

std::optional<ScoreStore::Rank> RedisScoreStore::RankOf(const std::string& board,
                                                        const std::string& playerId) {
    Lease c(*this);
    if (!c) return std::nullopt;
    const std::string key = "qd:board:" + board;
    Reply r =
        c.Command("EVAL %s 1 %b %b", kRankScript, key.data(), key.size(), playerId.data(), playerId.size());
    if (!r || r->type != REDIS_REPLY_ARRAY || r->elements != 3) {
        if (r && r->type == REDIS_REPLY_ERROR) std::fprintf(stderr, "leaderboard: redis: %s\n", r->str);
        return std::nullopt;
    }
    auto best = Integer(r->element[0]);
    auto above = Integer(r->element[1]);
    auto count = Integer(r->element[2]);
    if (!best || !above || !count) return std::nullopt;
    // The script's -1 marks a player who is not on the board. Rank 0 reports that, along with the
    // number of players, while nullopt is kept for failures.
    if (*above < 0) return Rank{0, *count, 0};
    return Rank{*above + 1, *count, *best};
}

// Lets several processes agree on one value: the first candidate stored wins, and later callers
// get that one back. Callers must use the returned value, not their candidate.
std::optional<std::string> RedisScoreStore::SharedSecret(const std::string& name,
                                                         const std::string& candidate) {
    Lease c(*this);
    if (!c) return std::nullopt;
    const std::string key = "qd:secret:" + name;
    // SET NX GET needs Redis 7; SETNX then GET serves Debian 12's 7.0 and older alike.
    Reply set = c.Command("SETNX %b %b", key.data(), key.size(), candidate.data(), candidate.size());
    // Both 1 (stored) and 0 (already there) are fine, since the GET below reads whichever value
    // won.
    if (!set || set->type != REDIS_REPLY_INTEGER) return std::nullopt;
    Reply r = c.Command("GET %b", key.data(), key.size());
    if (!r || r->type != REDIS_REPLY_STRING) return std::nullopt;
    return std::string(r->str, r->len);
}
