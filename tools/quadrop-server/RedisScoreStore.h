// The shared store: one Redis server for any number of server processes.
// A board is a sorted set ("qd:board:<name>", score = best), raised with
// ZADD GT and ranked by ZCOUNT of the scores above, both O(log N), in one
// Lua script so a submission is one round trip and atomic. Players are
// "qd:player:<id>" (SET NX), nonces "qd:nonce:<nonce>" (SET NX EX), event
// counters "qd:event:<key>:<window>" (INCR, EXPIRE). Connections come from
// a small pool, one per concurrent caller; a broken one is dropped and the
// next call connects afresh.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ScoreStore.h"

struct redisContext;

class RedisScoreStore : public ScoreStore {
  public:
    RedisScoreStore();
    ~RedisScoreStore() override;

    // Connects once to check the server answers; false with a reason when not.
    bool Open(const std::string& host, int port, std::string& error);

    std::optional<Rank> Submit(const std::string& board, const std::string& playerId, int64_t score) override;
    std::optional<std::vector<Entry>> Top(const std::string& board, int count) override;
    std::optional<Rank> RankOf(const std::string& board, const std::string& playerId) override;
    std::optional<std::string> SharedSecret(const std::string& name, const std::string& candidate) override;
    bool AddPlayer(const std::string& playerId, const std::string& secret) override;
    std::optional<std::string> PlayerSecret(const std::string& playerId) override;
    Claim ClaimNonce(const std::string& nonce, int ttlSeconds) override;
    std::optional<int64_t> CountEvent(const std::string& key, int windowSeconds) override;

  private:
    struct ContextFree {
        void operator()(redisContext* c) const;
    };
    using Context = std::unique_ptr<redisContext, ContextFree>;
    class Lease;
    Context Connect(std::string& error);
    void Give(Context c);

    std::string _host;
    int _port = 0;
    std::mutex _poolMutex;  // guards the free list only
    std::vector<Context> _free;
};
