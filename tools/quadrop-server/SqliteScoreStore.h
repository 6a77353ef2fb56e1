// The embedded store: one SQLite file (WAL journal, synchronous=NORMAL), a
// connection per concurrent caller taken from a small pool, so that readers
// never wait and writers wait only on SQLite's own write lock. A submission
// is one transaction. The rank counts the players above through an index on
// (board, best): cheap at the top of a board, growing with the players above
// further down (the Redis store ranks in O(log N)).
//
// Tables of an older server ("scores": best per id, with ids anyone could
// claim) are left as they are and not read: players start afresh.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ScoreStore.h"

class SqliteScoreStore : public ScoreStore {
  public:
    SqliteScoreStore();
    ~SqliteScoreStore() override;

    // Opens (or creates) the file; false with a reason when it cannot.
    bool Open(const std::string& path, std::string& error);

    std::optional<Rank> Submit(const std::string& board, const std::string& playerId, int64_t score) override;
    std::optional<std::vector<Entry>> Top(const std::string& board, int count) override;
    std::optional<Rank> RankOf(const std::string& board, const std::string& playerId) override;
    std::optional<std::string> SharedSecret(const std::string& name, const std::string& candidate) override;
    bool AddPlayer(const std::string& playerId, const std::string& secret) override;
    std::optional<std::string> PlayerSecret(const std::string& playerId) override;
    Claim ClaimNonce(const std::string& nonce, int ttlSeconds) override;
    std::optional<int64_t> CountEvent(const std::string& key, int windowSeconds) override;

    struct Connection;

  private:
    // A connection for this call, back to the pool when the lease ends.
    class Lease {
      public:
        Lease(SqliteScoreStore& store, std::unique_ptr<Connection> c);
        ~Lease();
        Connection* operator->() const { return _c.get(); }
        explicit operator bool() const { return _c != nullptr; }

      private:
        SqliteScoreStore& _store;
        std::unique_ptr<Connection> _c;
    };
    Lease Take();
    std::unique_ptr<Connection> Connect(std::string& error);

    std::string _path;
    std::mutex _poolMutex;  // guards the free list only, never held during a query
    std::vector<std::unique_ptr<Connection>> _free;
};
