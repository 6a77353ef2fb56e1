/*
 * Keeps boards, players, nonces, secrets and event counts in SQLite tables, reached through pooled
 * connections that each carry their own prepared statements. Open must run first, because it sets
 * the path that Connect reads. After that each call takes a Lease, binds and runs statements on
 * its connection, and the Lease's destructor puts the connection back. Uniqueness is left to
 * primary keys with INSERT OR IGNORE, and sqlite3_changes then tells whether the row was new,
 * which also holds between processes sharing the file.
 */
#include "SqliteScoreStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>

namespace {

// Wall-clock time, because the values are stored in the file and compared later by other
// connections and after restarts, where a steady clock would have no common origin.
int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Run in order on every new connection: synchronous is a per-connection setting, and IF NOT EXISTS
// makes the rest harmless to repeat. board_counts holds the number of players per board so that a
// rank needs no count over the whole board; it is right only while each new board_scores row
// raises it in the same transaction, as Submit does.
const char* const kSchema[] = {
    "PRAGMA journal_mode=WAL",
    "PRAGMA synchronous=NORMAL",
    "CREATE TABLE IF NOT EXISTS players(id TEXT PRIMARY KEY, secret TEXT NOT NULL, created INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS board_scores(board TEXT NOT NULL, player TEXT NOT NULL, best INTEGER NOT "
    "NULL, "
    "PRIMARY KEY(board, player)) WITHOUT ROWID",
    "CREATE INDEX IF NOT EXISTS board_scores_best ON board_scores(board, best)",
    "CREATE TABLE IF NOT EXISTS board_counts(board TEXT PRIMARY KEY, players INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS nonces(nonce TEXT PRIMARY KEY, expires INTEGER NOT NULL) WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS secrets(name TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS events(key TEXT PRIMARY KEY, window INTEGER NOT NULL, count INTEGER NOT "
    "NULL) "
    "WITHOUT ROWID",
};

// A prepared statement that resets itself after each use.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
    // Parameter numbers start at 1. SQLITE_TRANSIENT makes SQLite copy the bytes, so the string
    // need not outlive the call.
    Statement& Text(int i, const std::string& s) {
        sqlite3_bind_text(stmt, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Int(int i, int64_t v) {
        sqlite3_bind_int64(stmt, i, v);
        return *this;
    }
    // Runs to its end; SQLITE_DONE or SQLITE_ROW on success (the first row's
    // column 0 goes to `first` when given).
    int Run(int64_t* first = nullptr, std::string* text = nullptr) {
        // The result of this first step is what Run returns. Without a row, first and text are
        // left untouched, so callers see the values they initialised.
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            if (first) *first = sqlite3_column_int64(stmt, 0);
            if (text) {
                // The pointer is valid only until the next step or reset, so the text is copied
                // out here.
                const unsigned char* t = sqlite3_column_text(stmt, 0);
                *text = t ? reinterpret_cast<const char*>(t) : "";
            }
            // Further rows are discarded, but stepping on lets the statement finish.
            while (sqlite3_step(stmt) == SQLITE_ROW) {
            }
        }
        // A statement left unreset could hold its read transaction open while the connection sits
        // in the pool.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc;
    }
};

}  // namespace

// One SQLite handle with the statements prepared on it. It is opened without SQLite's own mutex,
// so only one thread may use it at a time; holding it through a Lease ensures that.
struct SqliteScoreStore::Connection {
    sqlite3* db = nullptr;
    Statement begin, commit, rollback, insertScore, raiseScore, countNew, best, above, players;
    Statement addPlayer, secret, claimNonce, dropNonces, countEvent, dropEvents, top, addShared, shared;
    // Counts ClaimNonce and CountEvent calls together; the call that reaches a multiple of 1024
    // clears out old rows of its own table.
    int claims = 0;
    ~Connection() {
        // Statements first, then the handle.
        for (Statement* s : {&begin, &commit, &rollback, &insertScore, &raiseScore, &countNew, &best, &above,
                             &players, &addPlayer, &secret, &claimNonce, &dropNonces, &countEvent,
                             &dropEvents, &top, &addShared, &shared}) {
            // sqlite3_close refuses to close a handle that still has statements, and the members'
            // own destructors run only after this body, which would be too late.
            sqlite3_finalize(s->stmt);
            // Nulled because ~Statement finalizes again afterwards, and finalizing null does
            // nothing.
            s->stmt = nullptr;
        }
        if (db) sqlite3_close(db);
    }
    bool Prepare(Statement& s, const char* sql, std::string& error) {
        // The persistent flag tells SQLite that the statement will be kept and reused for a long
        // time.
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s.stmt, nullptr) == SQLITE_OK)
            return true;
        error = sqlite3_errmsg(db);
        return false;
    }
    void Report(const char* what) { std::fprintf(stderr, "leaderboard: %s: %s\n", what, sqlite3_errmsg(db)); }
};

SqliteScoreStore::SqliteScoreStore() = default;
SqliteScoreStore::~SqliteScoreStore() = default;

SqliteScoreStore::Lease::Lease(SqliteScoreStore& store, std::unique_ptr<Connection> c)
    : _store(store), _c(std::move(c)) {}

// A lease whose connection could not be opened has nothing to return. The store must outlive its
// leases, since they hold a reference to it.
SqliteScoreStore::Lease::~Lease() {
    if (!_c) return;
    std::lock_guard<std::mutex> lock(_store._poolMutex);
    _store._free.push_back(std::move(_c));
}

std::unique_ptr<SqliteScoreStore::Connection> SqliteScoreStore::Connect(std::string& error) {
    auto c = std::make_unique<Connection>();
    if (sqlite3_open_v2(_path.c_str(), &c->db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually supplies a handle even when opening fails, and the message is read from
        // it; the handle is null only when it could not be allocated. Connection's destructor
        // closes it on return.
        error = "cannot open " + _path + ": " + (c->db ? sqlite3_errmsg(c->db) : "out of memory");
        return nullptr;
    }
    // Set before the schema runs, since those statements can already meet another connection's
    // lock; a blocked call retries for up to 5 seconds.
    sqlite3_busy_timeout(c->db, 5000);
    for (const char* sql : kSchema) {
        char* message = nullptr;
        if (sqlite3_exec(c->db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            error = std::string(_path) + ": " + (message ? message : "error");
            sqlite3_free(message);
            return nullptr;
        }
    }
    // The tables must exist by now, or preparing would fail. The chain stops at the first failure,
    // so error holds that statement's message. BEGIN IMMEDIATE takes the write lock at the start,
    // so a submission waits there instead of failing halfway when a read has to become a write.
    const bool ok =
        c->Prepare(c->begin, "BEGIN IMMEDIATE", error) && c->Prepare(c->commit, "COMMIT", error) &&
        c->Prepare(c->rollback, "ROLLBACK", error) &&
        c->Prepare(c->insertScore,
                   "INSERT OR IGNORE INTO board_scores(board, player, best) VALUES(?1, ?2, ?3)", error) &&
        c->Prepare(c->raiseScore,
                   "UPDATE board_scores SET best = ?3 WHERE board = ?1 AND player = ?2 AND best < ?3",
                   error) &&
        c->Prepare(c->countNew,
                   "INSERT INTO board_counts(board, players) VALUES(?1, 1) "
                   "ON CONFLICT(board) DO UPDATE SET players = players + 1",
                   error) &&
        c->Prepare(c->best, "SELECT best FROM board_scores WHERE board = ?1 AND player = ?2", error) &&
        c->Prepare(c->above, "SELECT count(*) FROM board_scores WHERE board = ?1 AND best > ?2", error) &&
        c->Prepare(c->players, "SELECT players FROM board_counts WHERE board = ?1", error) &&
        c->Prepare(c->addPlayer, "INSERT OR IGNORE INTO players(id, secret, created) VALUES(?1, ?2, ?3)",
                   error) &&
        c->Prepare(c->secret, "SELECT secret FROM players WHERE id = ?1", error) &&
        c->Prepare(c->top,
                   "SELECT player, best FROM board_scores WHERE board = ?1 ORDER BY best DESC LIMIT ?2",
                   error) &&
        c->Prepare(c->addShared, "INSERT OR IGNORE INTO secrets(name, value) VALUES(?1, ?2)", error) &&
        c->Prepare(c->shared, "SELECT value FROM secrets WHERE name = ?1", error) &&
        c->Prepare(c->claimNonce, "INSERT OR IGNORE INTO nonces(nonce, expires) VALUES(?1, ?2)", error) &&
        c->Prepare(c->dropNonces, "DELETE FROM nonces WHERE expires < ?1", error) &&
        c->Prepare(
            c->countEvent,
            "INSERT INTO events(key, window, count) VALUES(?1, ?2, 1) ON CONFLICT(key) DO UPDATE SET "
            "count = CASE WHEN window = excluded.window THEN count + 1 ELSE 1 END, window = excluded.window "
            "RETURNING count",
            error) &&
        c->Prepare(c->dropEvents, "DELETE FROM events WHERE window < ?1", error);
    if (!ok) return nullptr;
    return c;
}

// Connecting here brings a bad path or file to light at start; the connection then becomes the
// first one in the pool.
bool SqliteScoreStore::Open(const std::string& path, std::string& error) {
    _path = path;
    auto first = Connect(error);
    if (!first) return false;
    // An older server's table of unauthenticated ids is kept but not carried over.
    sqlite3_stmt* old = nullptr;
    // Without a "scores" table the prepare fails, the chain ends and old stays null, which the
    // finalize below accepts.
    if (sqlite3_prepare_v2(first->db, "SELECT count(*) FROM scores", -1, &old, nullptr) == SQLITE_OK &&
        sqlite3_step(old) == SQLITE_ROW && sqlite3_column_int64(old, 0) > 0)
        std::fprintf(stderr,
                     "leaderboard: %lld scores of unauthenticated ids (table \"scores\") are kept but not "
                     "carried over; players start afresh\n",
                     static_cast<long long>(sqlite3_column_int64(old, 0)));
    sqlite3_finalize(old);
    std::lock_guard<std::mutex> lock(_poolMutex);
    _free.push_back(std::move(first));
    return true;
}

// Reuses the most recently returned connection, or opens another when none is free, so the pool
// grows to the highest number of simultaneous callers. A Lease can be neither copied nor moved;
// each return builds it directly in the caller. The caller must test it, as it is empty when
// connecting failed.
SqliteScoreStore::Lease SqliteScoreStore::Take() {
    {
        std::lock_guard<std::mutex> lock(_poolMutex);
        if (!_free.empty()) {
            auto c = std::move(_free.back());
            _free.pop_back();
            return Lease(*this, std::move(c));
        }
    }
    // The pool lock is already released here, so a slow open does not hold up other callers.
    std::string error;
    auto c = Connect(error);
    if (!c) std::fprintf(stderr, "leaderboard: %s\n", error.c_str());
    return Lease(*this, std::move(c));
}

std::optional<ScoreStore::Rank> SqliteScoreStore::Submit(const std::string& board,
                                                         const std::string& playerId, int64_t score) {
    Lease c = Take();
    if (!c) return std::nullopt;
    // If this fails no transaction is open, so there is nothing to roll back.
    if (c->begin.Run() != SQLITE_DONE) {
        c->Report("begin");
        return std::nullopt;
    }
    Rank rank;
    int64_t above = 0;
    bool ok = c->insertScore.Text(1, board).Text(2, playerId).Int(3, score).Run() == SQLITE_DONE;
    if (ok) {
        // Must be read straight after the insert, before another statement changes it. 1 means a
        // first score on this board, so the player is counted; 0 means a row exists, and
        // raiseScore changes it only if the new score is higher.
        if (sqlite3_changes(c->db) == 1)
            ok = c->countNew.Text(1, board).Run() == SQLITE_DONE;
        else
            ok = c->raiseScore.Text(1, board).Text(2, playerId).Int(3, score).Run() == SQLITE_DONE;
    }
    // Read back because the stored best may be higher than the score just given.
    ok = ok && c->best.Text(1, board).Text(2, playerId).Run(&rank.best) == SQLITE_ROW;
    ok = ok && c->above.Text(1, board).Int(2, rank.best).Run(&above) == SQLITE_ROW;
    ok = ok && c->players.Text(1, board).Run(&rank.count) == SQLITE_ROW;
    if (!ok || c->commit.Run() != SQLITE_DONE) {
        c->Report("submit");
        // Reported first, because the rollback would replace the error message. Without the
        // rollback the connection could return to the pool inside a transaction, and the next
        // BEGIN on it would fail.
        c->rollback.Run();
        return std::nullopt;
    }
    // Only strictly higher scores count: with bests of 900, 700, 500 and 500, both players at 500
    // have 2 above them and share rank 3.
    rank.rank = above + 1;
    return rank;
}

bool SqliteScoreStore::AddPlayer(const std::string& playerId, const std::string& secret) {
    Lease c = Take();
    if (!c) return false;
    if (c->addPlayer.Text(1, playerId).Text(2, secret).Int(3, NowSeconds()).Run() != SQLITE_DONE) {
        c->Report("add player");
        return false;
    }
    // A taken id makes the insert a no-op with 0 changes, which gives false without a report. The
    // count belongs to this connection, so other callers cannot disturb it.
    return sqlite3_changes(c->db) == 1;
}

std::optional<std::string> SqliteScoreStore::PlayerSecret(const std::string& playerId) {
    Lease c = Take();
    if (!c) return std::nullopt;
    std::string secret;
    // An unknown id and a failed query both end here as nullopt.
    if (c->secret.Text(1, playerId).Run(nullptr, &secret) != SQLITE_ROW) return std::nullopt;
    return secret;
}

ScoreStore::Claim SqliteScoreStore::ClaimNonce(const std::string& nonce, int ttlSeconds) {
    Lease c = Take();
    if (!c) return Claim::Failed;
    const int64_t now = NowSeconds();
    if (++c->claims % 1024 == 0) c->dropNonces.Int(1, now).Run();  // expired ones go now and then
    // The primary key decides between simultaneous claims: one insert adds the row and the others
    // change nothing. Expiry is not checked here, so a nonce counts as seen until its row is
    // deleted, which may be later than its ttl.
    if (c->claimNonce.Text(1, nonce).Int(2, now + ttlSeconds).Run() != SQLITE_DONE) {
        c->Report("nonce");
        return Claim::Failed;
    }
    return sqlite3_changes(c->db) == 1 ? Claim::Fresh : Claim::Seen;
}

std::optional<int64_t> SqliteScoreStore::CountEvent(const std::string& key, int windowSeconds) {
    Lease c = Take();
    if (!c) return std::nullopt;
    // Windows are numbered from the epoch: with 60 seconds, times 960 to 1019 all give window 16
    // and 1020 starts 17. A length of zero or less is taken as 1 second to avoid dividing by zero.
    const int64_t window = NowSeconds() / (windowSeconds > 0 ? windowSeconds : 1);
    if (++c->claims % 1024 == 0) c->dropEvents.Int(1, window - 1).Run();
    int64_t count = 0;
    // Each key has one row: the same window adds 1 to its count, another window restarts it at 1,
    // and RETURNING gives the new value in the same statement.
    if (c->countEvent.Text(1, key).Int(2, window).Run(&count) != SQLITE_ROW) {
        c->Report("event");
        return std::nullopt;
    }
    return count;
}

std::optional<std::vector<ScoreStore::Entry>> SqliteScoreStore::Top(const std::string& board, int count) {
    Lease c = Take();
    if (!c) return std::nullopt;
    std::vector<Entry> out;
    // Stepped by hand because Run keeps only the first row.
    sqlite3_stmt* s = c->top.stmt;
    sqlite3_bind_text(s, 1, board.data(), static_cast<int>(board.size()), SQLITE_TRANSIENT);
    // SQLite reads a negative LIMIT as no limit, so it is clamped to 0, which gives an empty list.
    sqlite3_bind_int(s, 2, count > 0 ? count : 0);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const unsigned char* id = sqlite3_column_text(s, 0);
        out.push_back({id ? reinterpret_cast<const char*>(id) : "", sqlite3_column_int64(s, 1)});
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc != SQLITE_DONE) {
        c->Report("top");
        return std::nullopt;
    }
    return out;
}

std::optional<ScoreStore::Rank> SqliteScoreStore::RankOf(const std::string& board,
                                                         const std::string& playerId) {
    Lease c = Take();
    if (!c) return std::nullopt;
    Rank rank;
    int64_t above = 0;
    const int found = c->best.Text(1, board).Text(2, playerId).Run(&rank.best);
    // SQLITE_DONE means the player has no row here, which is an answer and not an error.
    if (found != SQLITE_ROW && found != SQLITE_DONE) {
        c->Report("rank");
        return std::nullopt;
    }
    if (c->players.Text(1, board).Run(&rank.count) == SQLITE_DONE) rank.count = 0;
    // rank and best are still 0, while count already holds the board's players.
    if (found == SQLITE_DONE) return rank;  // no score on this board
    if (c->above.Text(1, board).Int(2, rank.best).Run(&above) != SQLITE_ROW) {
        c->Report("rank");
        return std::nullopt;
    }
    rank.rank = above + 1;
    return rank;
}

std::optional<std::string> SqliteScoreStore::SharedSecret(const std::string& name,
                                                          const std::string& candidate) {
    Lease c = Take();
    if (!c) return std::nullopt;
    std::string value;
    // Insert, then read back: if two processes offer different candidates, the second insert is
    // ignored and both read the first value. The caller must use the returned value, not its own
    // candidate.
    if (c->addShared.Text(1, name).Text(2, candidate).Run() != SQLITE_DONE ||
        c->shared.Text(1, name).Run(nullptr, &value) != SQLITE_ROW) {
        c->Report("secret");
        return std::nullopt;
    }
    return value;
}
