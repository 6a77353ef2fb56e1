// The leaderboard's storage: the best score per player id in SQLite (WAL,
// synchronous=NORMAL), safe to call from the server's worker threads.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

class ScoreStore {
  public:
    struct Rank {
        int64_t rank = 0;   // 1 = best
        int64_t count = 0;  // players on the board
        int64_t best = 0;
    };

    ScoreStore() = default;
    ~ScoreStore();
    ScoreStore(const ScoreStore&) = delete;
    ScoreStore& operator=(const ScoreStore&) = delete;

    // Opens (or creates) "<dir>/leaderboard.sqlite"; false with a line on stderr when it cannot.
    bool Open(const std::string& dir);
    // Keeps the better of the stored and the given score; the player's rank after it.
    std::optional<Rank> Submit(const std::string& playerId, int64_t score);

  private:
    bool Exec(const char* sql);
    std::mutex _mutex;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _best = nullptr;
    sqlite3_stmt* _rank = nullptr;
    sqlite3_stmt* _count = nullptr;
};
