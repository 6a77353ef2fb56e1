/*
 * Keeps preferences in a map in memory and writes the changed ones to a SQLite file in one
 * transaction on Save. Setters and deletes touch only the map and note the key as dirty; Save then
 * writes a dirty key that is in the map and deletes one that is not. Opening moves an unreadable
 * file aside, and falls back to the values it can read, or to memory alone, when the file cannot
 * be written. A failed Save closes the connection and keeps the changes pending, and the next Save
 * reopens the file and merges what it holds. Trouble is reported to the listener once, until a
 * Save succeeds.
 */
#include "engine/PrefsStore.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/Debug.h"

namespace {

// Not owned. The destructor clears it when the current store goes away.
PrefsStore* g_current = nullptr;

#ifdef __EMSCRIPTEN__
// The browser's file system has no shared memory for a write-ahead log. A
// rollback journal deleted at the end of each commit leaves the whole commit in
// the database file, which is what gets copied to IndexedDB after the write.
const std::string kJournalMode = "delete";
const char* const kSynchronous = "PRAGMA synchronous=FULL";
#else
// Lower case matters: OpenDatabase compares this text with the mode SQLite reports back.
const std::string kJournalMode = "wal";
// With a write-ahead log, NORMAL can lose the latest commits on a power cut but does not damage
// the database.
const char* const kSynchronous = "PRAGMA synchronous=NORMAL";
#endif

// `value` has no declared type, so SQLite keeps what was bound: a float 2.0 stays a real number
// and is not turned into an integer. Load depends on this when it compares kind and storage type.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value)";

// Why an open failed: the file is not a usable store (move it aside), or
// it could not be opened for the moment (rights, descriptors, busy, disk):
// keep it, it may be fine later.
enum class Failure { None, Unreadable, Keep };

// Extended result codes carry the primary code in their low byte. SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xff is 11, SQLITE_CORRUPT, so it counts as Unreadable. Anything not known to be damage is
// kept.
Failure Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_OK:
            return Failure::None;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return Failure::Unreadable;
        default:
            return Failure::Keep;
    }
}

// `error` is written only on failure. The message is allocated by SQLite and must be copied before
// sqlite3_free, which accepts null.
int Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        error = std::string(sql) + ": " + (message ? message : sqlite3_errstr(rc));
    }
    sqlite3_free(message);
    return rc;
}

// One-text-result pragma; rc of the first failure.
int PragmaText(sqlite3* db, const char* sql, std::string& result, std::string& error) {
    // Only the first row is used. No row at all is a success with an empty result, which is how
    // OpenDatabase learns that the table does not exist yet.
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            result = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            result.clear();
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) error = std::string(sql) + ": " + sqlite3_errmsg(db);
    // Finalizing comes last, because the column text belongs to the statement and the error
    // message could change.
    sqlite3_finalize(stmt);
    return rc;
}

// Opens and checks the file; nullptr with `failure` and `error` set when it
// cannot serve as a store.
sqlite3* OpenDatabase(const std::string& path, Failure& failure, std::string& error) {
    sqlite3* db = nullptr;
    bool damaged = false;  // readable, but not a preference store
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails, so the message comes from it
        // and it still has to be closed below.
        error = std::string("open: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    } else {
        sqlite3_extended_result_codes(db, 1);
        // Waits up to 1000 ms for another connection's lock before giving up with a busy code,
        // which Classify turns into Keep.
        sqlite3_busy_timeout(db, 1000);
        // Check before changing anything, so a file moved aside keeps its bytes.
        std::string check, table, mode;
        rc = PragmaText(db, "PRAGMA quick_check", check, error);
        if (rc == SQLITE_OK && check != "ok") {
            rc = SQLITE_CORRUPT;
            error = "quick_check: " + check;
        }
        if (rc == SQLITE_OK)
            rc = PragmaText(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
                            table, error);
        if (rc == SQLITE_OK && !table.empty()) {
            sqlite3_stmt* probe = nullptr;
            // Preparing is enough to prove that the three columns exist; no row is read.
            rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs LIMIT 0", -1, &probe, nullptr);
            if (rc != SQLITE_OK) {
                error = std::string("table prefs: ") + sqlite3_errmsg(db);
                // A missing column gives plain SQLITE_ERROR, which Classify would answer with
                // Keep, hence the separate flag.
                damaged = (rc & 0xff) == SQLITE_ERROR;  // another program's table of that name
            }
            sqlite3_finalize(probe);
        }
        // A file the system opened read-only (its rights, a read-only folder)
        // cannot take a Save: it is read, not used as the store.
        if (rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1) {
            rc = SQLITE_READONLY;
            error = "the file is read-only";
        }
        if (rc == SQLITE_OK)
            rc = PragmaText(db, ("PRAGMA journal_mode=" + kJournalMode).c_str(), mode, error);
        // SQLite does not fail when it cannot change the mode; it reports the mode still in force.
        // The code set here leads to Keep, so the file stays where it is.
        if (rc == SQLITE_OK && mode != kJournalMode) {
            rc = SQLITE_CANTOPEN;
            error = "journal mode is " + mode + ", not " + kJournalMode;
        }
        if (rc == SQLITE_OK) rc = Exec(db, kSynchronous, error);
        if (rc == SQLITE_OK) rc = Exec(db, kSchema, error);
        // A connection that can read but not take the write lock (its -shm
        // index only readable) fails every Save: not a store to write to.
        if (rc == SQLITE_OK && (rc = Exec(db, "BEGIN IMMEDIATE", error)) == SQLITE_OK) {
            // Takes the rollback's message, so that `error` and `rc` still describe the steps
            // before it.
            std::string ignored;
            Exec(db, "ROLLBACK", ignored);
        }
    }
    failure = damaged ? Failure::Unreadable : Classify(rc);
    if (failure != Failure::None) {
        // Also reached after a failed open; closing a null handle does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// Decimal value of an int or a decimal text; nullopt for anything else.
std::optional<int64_t> Magnitude(const PrefValue& value) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) return *i;
    const std::string* s = std::get_if<std::string>(&value);
    // Eighteen characters hold at most eighteen digits, which fit in 64 bits, so the loop below
    // cannot overflow. Floats leave here too, as they are not strings.
    if (!s || s->empty() || s->size() > 18) return std::nullopt;
    int64_t n = 0;
    // "-42" starts at position 1, builds 4 and then 42, and returns -42. A lone "-" is refused,
    // and so are "+5" and "1.5" in the loop.
    size_t pos = (*s)[0] == '-' ? 1 : 0;
    if (pos == s->size()) return std::nullopt;
    for (; pos < s->size(); ++pos) {
        const char c = (*s)[pos];
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return (*s)[0] == '-' ? -n : n;
}

// Local time as eight digits, a dash and six digits: 15 characters, which fit the buffer. The
// resolution is one second, so MoveAside has to handle equal names.
std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Renames the store and its WAL aside; the new name, or "" on failure.
std::string MoveAside(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string aside = path + ".corrupt-" + Timestamp();
    // A second file moved within the same second gets "-2", the next "-3", so an earlier one is
    // not overwritten.
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = path + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        error = "cannot move " + path + " aside: " + ec.message();
        return "";
    }
    // The WAL belongs to the moved file; the shared-memory index is rebuilt from it.
    if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", aside + "-wal", ec);
    fs::remove(path + "-shm", ec);
    return aside;
}

// The values of a store that cannot be opened for writing (a full disk, a
// read-only folder): read through a read-only connection, else with the file
// taken as unchanging, which needs no -shm index (its -wal is then not read).
bool ReadOnly(const std::string& path, std::map<std::string, PrefValue, std::less<>>& values,
              const std::function<int(sqlite3*, std::string&)>& load, std::string& error) {
    std::string uri = "file:";
    for (const char c : path) {
        // Characters that mean something in a URI are escaped.
        if (c == '%' || c == '?' || c == '#') {
            // '#' becomes "%23"; three characters and the terminator fill the buffer exactly.
            // Unescaped, a '#' or '?' in a folder name would end the path early.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2((uri + query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            std::string check;
            rc = PragmaText(db, "PRAGMA quick_check", check, error);
            if (rc == SQLITE_OK && check != "ok") rc = SQLITE_CORRUPT;
            if (rc == SQLITE_OK) {
                // The first attempt may have loaded some rows before failing, so the second starts
                // from an empty map.
                values.clear();
                rc = load(db, error);
            }
        } else {
            error = std::string("open read-only: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        }
        sqlite3_close(db);
        if (rc == SQLITE_OK) return true;
    }
    // On failure the caller gets no partly read values.
    values.clear();
    return false;
}

// A key held with another type counts as missing: GetInt on a key set by SetString returns the
// default, with no conversion.
template <typename T>
const T* Find(const std::map<std::string, PrefValue, std::less<>>& values, std::string_view key) {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
    std::unique_ptr<PrefsStore> store(new PrefsStore());
    // No database is opened. The name is a mark that Save looks for when there is no connection.
    store->_filePath = ":memory:";
    return store;
}

// Returns a store in every case. The outcomes are a working connection, a fresh file after moving
// the old one aside, values read from a file that cannot be written, or memory alone.
std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& filePath) {
    namespace fs = std::filesystem;
    std::unique_ptr<PrefsStore> store(new PrefsStore());
    store->_filePath = filePath;
    store->_reopenable = true;

    std::error_code ec;
    const fs::path parent = fs::path(filePath).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    Failure failure = Failure::None;
    std::string error;
    // Does not follow links, so a symbolic link at this path is not a regular file and is moved
    // aside itself. A missing file passes, and OpenDatabase creates it.
    const fs::file_status status = fs::symlink_status(filePath, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        failure = Failure::Unreadable;
        error = "not a regular file";
    } else if (sqlite3* db = OpenDatabase(filePath, failure, error)) {
        // Attach closes the connection itself when it fails, so nothing is left to release here.
        failure = Classify(store->Attach(db, error));
        if (failure == Failure::None) return store;
    }

    if (failure == Failure::Unreadable && fs::exists(fs::symlink_status(filePath, ec))) {
        std::string moveError;
        const std::string aside = MoveAside(filePath, moveError);
        if (aside.empty()) {
            Debug::LogError("Prefs: the store " + filePath + " cannot be read (" + error + ") and " +
                            moveError + "; preferences are kept in memory only");
            // The unreadable file still occupies the path, so Save must not try to open it again;
            // its changes stay pending.
            store->_reopenable = false;
            store->EnterTrouble();
            return store;
        }
        Debug::LogWarning("Prefs: the store " + filePath + " cannot be read (" + error +
                          "); it was moved to " + aside + " and an empty store replaces it");
        // One retry on the now free path. If it fails as well, the store goes on in memory and the
        // next Save tries again.
        if (sqlite3* db = OpenDatabase(filePath, failure, error)) {
            if (store->Attach(db, error) == SQLITE_OK) return store;
        }
    }
    // Kept where it is: the next Save tries to open it again.
    if (failure == Failure::Keep && fs::is_regular_file(filePath, ec)) {
        std::string readError;
        // Lends the read-only connection to Load, which reads through `_db`. It is taken back
        // because ReadOnly closes it, and because a null `_db` is what makes Save reopen the file.
        auto load = [&](sqlite3* db, std::string& loadError) {
            store->_db = db;
            const int rc = store->Load(store->_values, loadError);
            store->_db = nullptr;
            return rc;
        };
        if (ReadOnly(filePath, store->_values, load, readError)) {
            Debug::LogError("Prefs: the store " + filePath + " cannot be written (" + error +
                            "); its values are read, and changes are kept in memory until it can be "
                            "written");
            store->EnterTrouble();
            return store;
        }
        error += "; read-only: " + readError;
    }
    Debug::LogError("Prefs: cannot open the store " + filePath + " (" + error +
                    "); preferences are kept in memory until it can be opened");
    // No listener can be set yet, so this only notes the state; SetTroubleListener reports it
    // later.
    store->EnterTrouble();
    return store;
}

// Takes over `db`. On failure the connection is closed and the map emptied, so no half-loaded
// store remains.
int PrefsStore::Attach(sqlite3* db, std::string& error) {
    _db = db;
    int rc = Prepare(error);
    if (rc == SQLITE_OK) rc = Load(_values, error);
    if (rc == SQLITE_OK) return rc;
    Detach();
    _values.clear();
    return rc;
}

bool PrefsStore::Reopen(std::string& error) {
    Failure failure = Failure::None;
    sqlite3* db = OpenDatabase(_filePath, failure, error);
    // Unlike Open, this moves nothing aside: whatever the reason, Save fails and the changes stay
    // pending.
    if (!db) return false;
    _db = db;
    // Loaded into a separate map, because `_values` holds changes that are not saved yet.
    std::map<std::string, PrefValue, std::less<>> stored;
    int rc = Prepare(error);
    if (rc == SQLITE_OK) rc = Load(stored, error);
    if (rc != SQLITE_OK) {
        Detach();
        return false;
    }
    // What was stored and not changed in memory since comes back; what was
    // changed is pending and written over it (values that only grow excepted).
    if (!_clearAll) {
        // A deleted key is dirty too and does not come back. With a=1, b=2, c=3 stored, and a set
        // to 5 and b deleted in memory, the map ends as a=5, c=3.
        for (auto& [key, value] : stored)
            if (!_dirty.count(key)) _values.insert_or_assign(key, std::move(value));
    }
    Debug::Log("Prefs: the store " + _filePath + " is open again");
    return true;
}

// Statements go first, because sqlite3_close refuses while any is open. Finalizing null does
// nothing, so this also works after a Prepare that stopped halfway and when called twice.
void PrefsStore::Detach() {
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    sqlite3_finalize(_select);
    sqlite3_finalize(_begin);
    sqlite3_finalize(_commit);
    _upsert = _delete = _select = _begin = _commit = nullptr;
    if (_db) sqlite3_close(_db);
    _db = nullptr;
}

int PrefsStore::Prepare(std::string& error) {
    int rc = SQLITE_OK;
    // The chain stops at the first failure and `rc` keeps its code. Statements prepared up to then
    // are released by the caller's Detach.
    if ((rc = sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                                 &_upsert, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(_db, "DELETE FROM prefs WHERE key = ?1", -1, &_delete, nullptr)) !=
            SQLITE_OK ||
        (rc = sqlite3_prepare_v2(_db, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &_select,
                                 nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(_db, "BEGIN IMMEDIATE", -1, &_begin, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(_db, "COMMIT", -1, &_commit, nullptr)) != SQLITE_OK) {
        error = std::string("prepare: ") + sqlite3_errmsg(_db);
    }
    return rc;
}

int PrefsStore::Load(std::map<std::string, PrefValue, std::less<>>& values, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(_db, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr);
    int skipped = 0;
    // Entered with SQLITE_OK from the prepare and repeated with SQLITE_ROW; a failed prepare skips
    // the loop and goes straight to the error.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW) break;
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key(keyText ? keyText : "", sqlite3_column_bytes(stmt, 0));
        const int kind = sqlite3_column_int(stmt, 1);
        const int type = sqlite3_column_type(stmt, 2);
        // A row is taken only when its kind and SQLite's storage type agree; otherwise it is
        // counted as skipped.
        if (kind == static_cast<int>(PrefKind::Int) && type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            // A number outside 32 bits is skipped, not cut down to a different value.
            if (v < INT32_MIN || v > INT32_MAX) {
                ++skipped;
                continue;
            }
            values[key] = static_cast<int32_t>(v);
        } else if (kind == static_cast<int>(PrefKind::Float) &&
                   (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
            // SQLite stores NaN as NULL.
            values[key] =
                type == SQLITE_NULL ? std::nanf("") : static_cast<float>(sqlite3_column_double(stmt, 2));
        } else if (kind == static_cast<int>(PrefKind::String) &&
                   (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
            // An empty value can come back as a null pointer. The byte count keeps zero bytes
            // inside a text.
            const char* text = static_cast<const char*>(sqlite3_column_blob(stmt, 2));
            values[key] = std::string(text ? text : "", sqlite3_column_bytes(stmt, 2));
        } else {
            ++skipped;
        }
    }
    if (rc != SQLITE_DONE) error = std::string("load: ") + sqlite3_errmsg(_db);
    sqlite3_finalize(stmt);
    // Skipped rows do not fail the load. They stay in the file until their key is written or
    // everything is deleted.
    if (skipped > 0)
        Debug::LogWarning("Prefs: skipped " + std::to_string(skipped) + " unreadable entries in " +
                          _filePath);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

PrefsStore::~PrefsStore() {
    // Dropped first, so a failing last Save calls nobody while the store is being destroyed.
    _troubleListener = nullptr;
    Save();
    Detach();
    if (g_current == this) g_current = nullptr;
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
    // Replaces the type along with the value, so a key that held a string is an int from here on.
    _values.insert_or_assign(std::string(key), PrefValue(value));
    _dirty.emplace(key);
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    _values.insert_or_assign(std::string(key), PrefValue(value));
    _dirty.emplace(key);
}

void PrefsStore::SetString(std::string_view key, std::string value) {
    _values.insert_or_assign(std::string(key), PrefValue(std::move(value)));
    _dirty.emplace(key);
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const int32_t* v = Find<int32_t>(_values, key);
    return v ? *v : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* v = Find<float>(_values, key);
    return v ? *v : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string defaultValue) const {
    const std::string* v = Find<std::string>(_values, key);
    return v ? *v : defaultValue;
}

bool PrefsStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void PrefsStore::DeleteKey(std::string_view key) {
    const auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    // Dirty but absent from the map is how WritePending recognizes a key to delete.
    _dirty.emplace(key);
}

void PrefsStore::DeleteAll() {
    _values.clear();
    // Earlier changes need no writing of their own once the whole table is emptied. Keys set after
    // this become dirty again and are written after the emptying.
    _dirty.clear();
    _clearAll = true;
}

std::vector<std::string> PrefsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& entry : _values) keys.push_back(entry.first);
    return keys;
}

std::optional<PrefValue> PrefsStore::Get(std::string_view key) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

// Reads one key from the file for the grow-only check. Floats give nullopt, as Magnitude has no
// value for them, and so do missing rows and integers outside 32 bits.
std::optional<PrefValue> PrefsStore::ReadStored(const std::string& key) {
    sqlite3_reset(_select);
    sqlite3_bind_text(_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::optional<PrefValue> found;
    if (sqlite3_step(_select) == SQLITE_ROW) {
        const int kind = sqlite3_column_int(_select, 0);
        if (kind == static_cast<int>(PrefKind::Int)) {
            const sqlite3_int64 v = sqlite3_column_int64(_select, 1);
            if (v >= INT32_MIN && v <= INT32_MAX) found = PrefValue(static_cast<int32_t>(v));
        } else if (kind == static_cast<int>(PrefKind::String)) {
            const char* text = static_cast<const char*>(sqlite3_column_blob(_select, 1));
            found = PrefValue(std::string(text ? text : "", sqlite3_column_bytes(_select, 1)));
        }
    }
    // Must come after the value was copied, since resetting invalidates the column pointers.
    sqlite3_reset(_select);
    return found;
}

// Runs between BEGIN and COMMIT and leaves `_values` and `_dirty` alone, so after a rollback the
// same changes can be written again.
bool PrefsStore::WritePending(std::string& error,
                              std::vector<std::pair<std::string, PrefValue>>& keptHigher) {
    auto fail = [&](const char* what) {
        error = std::string(what) + ": " + sqlite3_errmsg(_db);
        return false;
    };
    // Comes before the single keys, so values set after DeleteAll survive. ReadStored then sees
    // the emptied table, and a grow-only key may start lower again.
    if (_clearAll && Exec(_db, "DELETE FROM prefs", error) != SQLITE_OK) return false;
    for (const std::string& key : _dirty) {
        const auto it = _values.find(key);
        if (it != _values.end() && _growOnly.count(key)) {
            // A value that only grows is never lowered by this copy's write.
            const std::optional<int64_t> mine = Magnitude(it->second);
            if (std::optional<PrefValue> stored = ReadStored(key); stored && mine) {
                const std::optional<int64_t> theirs = Magnitude(*stored);
                // With 5 in memory and "12" stored, 12 > 5: the row is left alone and 12 is handed
                // back for the map. If either side is not a decimal number, the value in memory is
                // written as usual.
                if (theirs && *theirs > *mine) {
                    keptHigher.emplace_back(key, std::move(*stored));
                    continue;
                }
            }
        }
        sqlite3_stmt* stmt = it == _values.end() ? _delete : _upsert;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        // SQLITE_STATIC means SQLite does not copy the bytes. The key and the string value live in
        // `_dirty` and `_values`, which do not change before the step.
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it != _values.end()) {
            const PrefValue& value = it->second;
            // The variant's index is stored as the kind, so the order of types in PrefValue must
            // match the PrefKind numbers Load compares with. Changing the order would misread
            // existing files.
            sqlite3_bind_int(stmt, 2, static_cast<int>(value.index()));
            if (const int32_t* i = std::get_if<int32_t>(&value)) {
                sqlite3_bind_int(stmt, 3, *i);
            } else if (const float* f = std::get_if<float>(&value)) {
                // Widening to double is exact, so Load's cast gives the same float back.
                sqlite3_bind_double(stmt, 3, *f);
            } else {
                const std::string& s = std::get<std::string>(value);
                sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        const int rc = sqlite3_step(stmt);
        const bool ok = rc == SQLITE_DONE || fail("write");
        sqlite3_reset(stmt);
        if (!ok) return false;
    }
    return true;
}

bool PrefsStore::Save() {
    if (!HasPendingChanges()) return true;
    std::string error;
    if (!_db) {
        if (!_reopenable) {
            // Memory-only store: there is nothing to write to.
            if (_filePath == ":memory:") {
                // Clears the marks, so that changes in a pure memory store do not count as pending
                // forever. A store whose file could not be moved aside keeps them.
                _dirty.clear();
                _clearAll = false;
            }
            return false;
        }
        // After a successful reopen the same call goes on to write the pending changes.
        if (!Reopen(error)) {
            EnterTrouble();
            return false;
        }
    }
    auto step = [&](sqlite3_stmt* stmt, const char* what) {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) error = std::string(what) + ": " + sqlite3_errmsg(_db);
        // Reset even after a failure, so that the statement can run again in a later Save; the
        // message is read before that.
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE;
    };
    // BEGIN IMMEDIATE takes the write lock at once, so no other writer can change a stored value
    // between the grow-only check and the commit.
    if (step(_begin, "begin")) {
        std::vector<std::pair<std::string, PrefValue>> keptHigher;
        if (WritePending(error, keptHigher) && step(_commit, "commit")) {
            // Only after the commit does the map take over the higher stored values; until then a
            // failure must leave it unchanged.
            for (auto& [key, value] : keptHigher) _values.insert_or_assign(key, std::move(value));
            _dirty.clear();
            _clearAll = false;
            _trouble = false;
            // Lets the next failure be reported as a new one.
            _troubleReported = false;
            return true;
        }
        std::string ignored;
        // Also runs after a failed commit. Its own error goes to a separate string, so the log
        // names the first cause.
        Exec(_db, "ROLLBACK", ignored);
    }
    Debug::LogError("Prefs: saving " + _filePath + " failed (" + error + "); the changes stay pending");
    // A connection that failed may stay unable to write (its -shm was made
    // read-only); the next Save opens the file afresh.
    Detach();
    EnterTrouble();
    return false;
}

void PrefsStore::MarkGrowOnly(std::string_view key) {
    // The marks live in memory and are not written to the file, so they have to be set again for
    // each store object, before the Save they should affect.
    if (!_growOnly.count(key)) _growOnly.emplace(key);
}

void PrefsStore::SetTroubleListener(std::function<void()> listener) {
    _troubleListener = std::move(listener);
    // Trouble that began before a listener was set, as during Open, is reported now.
    if (_trouble && !_troubleReported) EnterTrouble();
}

void PrefsStore::EnterTrouble() {
    _trouble = true;
    if (_troubleReported || !_troubleListener) return;
    // Set before the call, so a listener that calls Save and fails again is not called a second
    // time from within itself.
    _troubleReported = true;
    // The listener may replace itself; call a copy.
    const std::function<void()> listener = _troubleListener;
    listener();
}

PrefsStore* PrefsStore::Current() {
    return g_current;
}

void PrefsStore::SetCurrent(PrefsStore* store) {
    // The caller keeps ownership; null leaves no current store.
    g_current = store;
}
