/*
 * Keeps one row per player with that player's highest score, and answers each submission with the
 * player's place among all rows. Open has to succeed first: it creates the table and its index,
 * then compiles the four statements that Submit binds, steps and resets. Submit holds the mutex
 * from start to end, because those statements and their bindings are shared by all calling
 * threads.
 */
#include "ScoreStore.h"

#include <sqlite3.h>

#include <cstdio>

namespace {

bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** stmt) {
    if (sqlite3_prepare_v2(db, sql, -1, stmt, nullptr) == SQLITE_OK) return true;
    std::fprintf(stderr, "leaderboard: %s\n", sqlite3_errmsg(db));
    return false;
}

std::optional<int64_t> One(sqlite3_stmt* stmt) {
    // Empty stands both for no row and for a failed step. The reset ends the read, so the
    // statement can be bound again for the next call.
    std::optional<int64_t> value;
    if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int64(stmt, 0);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return value;
}

}  // namespace

ScoreStore::~ScoreStore() {
    // Statements go before the connection, since sqlite3_close refuses to close while any is left;
    // finalizing a null one does nothing.
    for (sqlite3_stmt* s : {_upsert, _best, _rank, _count}) sqlite3_finalize(s);
    if (_db) sqlite3_close(_db);
}

bool ScoreStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    std::fprintf(stderr, "leaderboard: %s\n", error ? error : "error");
    sqlite3_free(error);
    return false;
}

bool ScoreStore::Open(const std::string& dir) {
    const std::string path = dir + "/leaderboard.sqlite";
    if (sqlite3_open(path.c_str(), &_db) != SQLITE_OK) {
        std::fprintf(stderr, "leaderboard: cannot open %s: %s\n", path.c_str(), sqlite3_errmsg(_db));
        return false;
    }
    sqlite3_busy_timeout(_db, 2000);
    // The chain stops at the first failure. The table has to exist before the statements are
    // compiled against it.
    return Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=NORMAL") &&
           Exec("CREATE TABLE IF NOT EXISTS scores(player TEXT PRIMARY KEY, best INTEGER NOT NULL)") &&
           Exec("CREATE INDEX IF NOT EXISTS scores_best ON scores(best)") &&
           Prepare(_db,
                   "INSERT INTO scores(player, best) VALUES(?1, ?2) "
                   "ON CONFLICT(player) DO UPDATE SET best = max(best, excluded.best)",
                   &_upsert) &&
           Prepare(_db, "SELECT best FROM scores WHERE player = ?1", &_best) &&
           Prepare(_db, "SELECT count(*) FROM scores WHERE best > ?1", &_rank) &&
           Prepare(_db, "SELECT count(*) FROM scores", &_count);
}

std::optional<ScoreStore::Rank> ScoreStore::Submit(const std::string& playerId, int64_t score) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_db || !_upsert) return std::nullopt;
    sqlite3_bind_text(_upsert, 1, playerId.c_str(), static_cast<int>(playerId.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(_upsert, 2, score);
    const int rc = sqlite3_step(_upsert);
    sqlite3_reset(_upsert);
    sqlite3_clear_bindings(_upsert);
    if (rc != SQLITE_DONE) {
        std::fprintf(stderr, "leaderboard: %s\n", sqlite3_errmsg(_db));
        return std::nullopt;
    }
    // The stored best is read back because it can be higher than the score just given: with 700
    // stored, submitting 500 still ranks the player at 700.
    sqlite3_bind_text(_best, 1, playerId.c_str(), static_cast<int>(playerId.size()), SQLITE_TRANSIENT);
    auto best = One(_best);
    if (!best) return std::nullopt;
    sqlite3_bind_int64(_rank, 1, *best);
    auto above = One(_rank);
    auto count = One(_count);
    if (!above || !count) return std::nullopt;
    // Only strictly higher scores count as above, so equal players share a rank: among 900, 700,
    // 700 and 500, both players at 700 get rank 2 of 4.
    return Rank{*above + 1, *count, *best};
}
