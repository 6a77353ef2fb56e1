#include "engine/PrefsStore.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/Debug.h"

namespace {

PrefsStore* g_current = nullptr;

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value)";

// Why an open failed: the file is not a usable store (move it aside), or
// it is busy or the disk failed (keep it; it may be fine later).
enum class Failure { None, Unreadable, Keep };

Failure Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_OK:
            return Failure::None;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
            return Failure::Keep;
        default:
            return Failure::Unreadable;
    }
}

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
    sqlite3_finalize(stmt);
    return rc;
}

// Opens and checks the file; nullptr with `failure` and `error` set when it
// cannot serve as a store.
sqlite3* OpenDatabase(const std::string& path, Failure& failure, std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = std::string("open: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    } else {
        sqlite3_extended_result_codes(db, 1);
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
            rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs LIMIT 0", -1, &probe, nullptr);
            if (rc != SQLITE_OK) error = std::string("table prefs: ") + sqlite3_errmsg(db);
            sqlite3_finalize(probe);
        }
        if (rc == SQLITE_OK) rc = PragmaText(db, "PRAGMA journal_mode=WAL", mode, error);
        if (rc == SQLITE_OK && mode != "wal") {
            rc = SQLITE_CANTOPEN;
            error = "journal mode is " + mode + ", not wal";
        }
        if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous=NORMAL", error);
        if (rc == SQLITE_OK) rc = Exec(db, kSchema, error);
    }
    failure = Classify(rc);
    if (failure != Failure::None) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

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

template <typename T>
const T* Find(const std::map<std::string, PrefValue, std::less<>>& values, std::string_view key) {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
    std::unique_ptr<PrefsStore> store(new PrefsStore());
    store->_filePath = ":memory:";
    return store;
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& filePath) {
    namespace fs = std::filesystem;
    std::unique_ptr<PrefsStore> store(new PrefsStore());
    store->_filePath = filePath;

    std::error_code ec;
    const fs::path parent = fs::path(filePath).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    Failure failure = Failure::None;
    std::string error;
    if (sqlite3* db = OpenDatabase(filePath, failure, error)) {
        failure = Classify(store->Attach(db, error));
        if (failure == Failure::None) return store;
    }

    if (failure == Failure::Unreadable && fs::exists(fs::symlink_status(filePath, ec))) {
        std::string moveError;
        const std::string aside = MoveAside(filePath, moveError);
        if (aside.empty()) {
            Debug::LogError("Prefs: the store " + filePath + " cannot be read (" + error + ") and " +
                            moveError + "; preferences are kept in memory only");
            return store;
        }
        Debug::LogWarning("Prefs: the store " + filePath + " cannot be read (" + error +
                          "); it was moved to " + aside + " and an empty store replaces it");
        if (sqlite3* db = OpenDatabase(filePath, failure, error)) {
            if (store->Attach(db, error) == SQLITE_OK) return store;
        }
    }
    Debug::LogError("Prefs: cannot open the store " + filePath + " (" + error +
                    "); preferences are kept in memory only");
    return store;
}

int PrefsStore::Attach(sqlite3* db, std::string& error) {
    _db = db;
    int rc = Prepare(error);
    if (rc == SQLITE_OK) rc = Load(error);
    if (rc == SQLITE_OK) return rc;
    Detach();
    _values.clear();
    return rc;
}

void PrefsStore::Detach() {
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    sqlite3_finalize(_begin);
    sqlite3_finalize(_commit);
    _upsert = _delete = _begin = _commit = nullptr;
    if (_db) sqlite3_close(_db);
    _db = nullptr;
}

int PrefsStore::Prepare(std::string& error) {
    int rc = SQLITE_OK;
    if ((rc = sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                                 &_upsert, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(_db, "DELETE FROM prefs WHERE key = ?1", -1, &_delete, nullptr)) !=
            SQLITE_OK ||
        (rc = sqlite3_prepare_v2(_db, "BEGIN IMMEDIATE", -1, &_begin, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(_db, "COMMIT", -1, &_commit, nullptr)) != SQLITE_OK) {
        error = std::string("prepare: ") + sqlite3_errmsg(_db);
    }
    return rc;
}

int PrefsStore::Load(std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(_db, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr);
    int skipped = 0;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW) break;
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key(keyText ? keyText : "", sqlite3_column_bytes(stmt, 0));
        const int kind = sqlite3_column_int(stmt, 1);
        const int type = sqlite3_column_type(stmt, 2);
        if (kind == static_cast<int>(PrefKind::Int) && type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            if (v < INT32_MIN || v > INT32_MAX) {
                ++skipped;
                continue;
            }
            _values[key] = static_cast<int32_t>(v);
        } else if (kind == static_cast<int>(PrefKind::Float) &&
                   (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
            // SQLite stores NaN as NULL.
            _values[key] =
                type == SQLITE_NULL ? std::nanf("") : static_cast<float>(sqlite3_column_double(stmt, 2));
        } else if (kind == static_cast<int>(PrefKind::String) &&
                   (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
            const char* text = static_cast<const char*>(sqlite3_column_blob(stmt, 2));
            _values[key] = std::string(text ? text : "", sqlite3_column_bytes(stmt, 2));
        } else {
            ++skipped;
        }
    }
    if (rc != SQLITE_DONE) error = std::string("load: ") + sqlite3_errmsg(_db);
    sqlite3_finalize(stmt);
    if (skipped > 0)
        Debug::LogWarning("Prefs: skipped " + std::to_string(skipped) + " unreadable entries in " +
                          _filePath);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

PrefsStore::~PrefsStore() {
    Save();
    Detach();
    if (g_current == this) g_current = nullptr;
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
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
    _dirty.emplace(key);
}

void PrefsStore::DeleteAll() {
    _values.clear();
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

bool PrefsStore::WritePending(std::string& error) {
    auto fail = [&](const char* what) {
        error = std::string(what) + ": " + sqlite3_errmsg(_db);
        return false;
    };
    if (_clearAll && Exec(_db, "DELETE FROM prefs", error) != SQLITE_OK) return false;
    for (const std::string& key : _dirty) {
        const auto it = _values.find(key);
        sqlite3_stmt* stmt = it == _values.end() ? _delete : _upsert;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it != _values.end()) {
            const PrefValue& value = it->second;
            sqlite3_bind_int(stmt, 2, static_cast<int>(value.index()));
            if (const int32_t* i = std::get_if<int32_t>(&value)) {
                sqlite3_bind_int(stmt, 3, *i);
            } else if (const float* f = std::get_if<float>(&value)) {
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
    if (!_db) {
        // Memory-only store: there is nothing to write to.
        _dirty.clear();
        _clearAll = false;
        return false;
    }
    std::string error;
    auto step = [&](sqlite3_stmt* stmt, const char* what) {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) error = std::string(what) + ": " + sqlite3_errmsg(_db);
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE;
    };
    if (step(_begin, "begin")) {
        if (WritePending(error) && step(_commit, "commit")) {
            _dirty.clear();
            _clearAll = false;
            return true;
        }
        std::string ignored;
        Exec(_db, "ROLLBACK", ignored);
    }
    Debug::LogError("Prefs: saving " + _filePath + " failed (" + error + "); the changes stay pending");
    return false;
}

PrefsStore* PrefsStore::Current() {
    return g_current;
}

void PrefsStore::SetCurrent(PrefsStore* store) {
    g_current = store;
}
