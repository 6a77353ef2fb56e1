// Everything the reference server keeps, behind one interface so that the
// server processes themselves keep nothing: the best score per player on
// each board, the players the server made (id and secret), the nonces of
// accepted submissions, deployment secrets (the daily deal's) and counters of recent events per key
// (registrations per address). Every call is safe from any thread at the same time; back ends keep a
// connection per caller rather than a lock around their work.
//
// Back ends: SQLite ("sqlite:PATH", the embedded default) and Redis
// ("redis://HOST:PORT", shared by several server processes).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ScoreStore {
  public:
    struct Rank {
        int64_t rank = 0;   // 1 = best; players with the same best share a rank
        int64_t count = 0;  // players on the board
        int64_t best = 0;
    };
    // The outcome of claiming a nonce: fresh (now claimed), seen before, or
    // the store could not say.
    enum class Claim { Fresh, Seen, Failed };
    struct Entry {
        std::string playerId;
        int64_t best = 0;
    };

    virtual ~ScoreStore() = default;

    // Keeps the better of the stored and the given score; the player's rank after it.
    virtual std::optional<Rank> Submit(const std::string& board, const std::string& playerId,
                                       int64_t score) = 0;
    // The best `count` players of a board, best first (ties in any order); nullopt on failure.
    virtual std::optional<std::vector<Entry>> Top(const std::string& board, int count) = 0;
    // The player's rank on a board without submitting; a rank of 0 when it has no score there.
    virtual std::optional<Rank> RankOf(const std::string& board, const std::string& playerId) = 0;
    // A secret of the deployment named `name`, the same for every server
    // process: the first caller's `candidate` is kept, later callers get it.
    virtual std::optional<std::string> SharedSecret(const std::string& name,
                                                    const std::string& candidate) = 0;
    // Adds a player; false when the id is taken or the store failed.
    virtual bool AddPlayer(const std::string& playerId, const std::string& secret) = 0;
    // The secret of a player the server made; nullopt for an unknown id.
    virtual std::optional<std::string> PlayerSecret(const std::string& playerId) = 0;
    // Claims the nonce for `ttlSeconds` (it must outlive the time window of the requests).
    virtual Claim ClaimNonce(const std::string& nonce, int ttlSeconds) = 0;
    // Counts one event for `key` in the current window of `windowSeconds`;
    // the count so far in that window (this one included), nullopt on failure.
    virtual std::optional<int64_t> CountEvent(const std::string& key, int windowSeconds) = 0;

    // The largest score a back end keeps exactly (Redis keeps doubles).
    static constexpr int64_t kMaxScore = (int64_t{1} << 53) - 1;

    // Opens the store named by `address` ("sqlite:PATH" or "redis://HOST:PORT");
    // nullptr with a reason in `error` when it cannot.
    static std::unique_ptr<ScoreStore> Open(const std::string& address, std::string& error);
};
