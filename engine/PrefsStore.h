// Persistent preferences: a key/value store of 32-bit integers, floats and
// strings in one SQLite file (table "prefs": key, kind, value).
//
// The kind is stored with each value; reading a key as another kind returns
// the caller's default. Writes live in memory until Save(), which writes
// every pending change in one transaction, so a store on disk always holds
// the state of some completed Save.
//
// Durability: the file runs in WAL mode with synchronous=NORMAL. A commit is
// written to the WAL with write() before Save() returns, so it survives the
// process being killed (SIGKILL, crash) at any moment; only a power loss or
// an operating-system crash can lose the last commits (never corrupt the
// file). FULL would add an fsync per Save for that case, at several times
// the cost per Save.
//
// Open() never fails: a file that is really damaged (not a database, corrupt,
// another program's table) is moved aside to "<file>.corrupt-<timestamp>"
// (with a warning line) and a fresh store replaces it. A file that only
// cannot be opened for the moment (rights on its -wal/-shm, no descriptors
// left, busy) stays where it is: the store then runs in memory and each
// Save() tries to open it again, writing what is pending once it can.
//
// Keys marked grow-only (a high score, counters that count up) hold a
// decimal number; a Save never lowers the stored number, so an older copy
// of the values cannot undo progress: the higher stored value is kept and
// read back instead.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

enum class PrefKind { Int = 0, Float = 1, String = 2 };

// One stored value with its kind: index 0 int, 1 float, 2 string (as PrefKind).
using PrefValue = std::variant<int32_t, float, std::string>;

class PrefsStore {
  public:
    static std::unique_ptr<PrefsStore> Open(const std::string& filePath);
    // A store that is never written to disk.
    static std::unique_ptr<PrefsStore> OpenInMemory();

    ~PrefsStore();  // saves pending changes
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string value);

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string defaultValue = "") const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes pending changes in one transaction. True when they are durable
    // (or there were none); false, with an error line, when nothing could be
    // written; the changes then stay pending for the next Save.
    bool Save();

    // `key` holds an int or a decimal text that a Save never lowers.
    void MarkGrowOnly(std::string_view key);

    // Called once when progress cannot be saved (the store could not be
    // opened, or a Save failed), at once if that has already happened; again
    // only after a Save has succeeded in between. Empty to stop.
    void SetTroubleListener(std::function<void()> listener);
    // Progress made now may not reach the disk.
    bool InTrouble() const { return _trouble; }

    std::vector<std::string> Keys() const;  // sorted
    std::optional<PrefValue> Get(std::string_view key) const;

    const std::string& FilePath() const { return _filePath; }
    bool IsPersistent() const { return _db != nullptr; }
    bool HasPendingChanges() const { return _clearAll || !_dirty.empty(); }

    // The store the engine uses; Prefs forwards to it. Not owned.
    static PrefsStore* Current();
    static void SetCurrent(PrefsStore* store);

  private:
    PrefsStore() = default;
    // SQLite result codes: SQLITE_OK on success.
    int Attach(sqlite3* db, std::string& error);
    void Detach();
    int Prepare(std::string& error);
    int Load(std::map<std::string, PrefValue, std::less<>>& values, std::string& error);
    bool Reopen(std::string& error);
    std::optional<PrefValue> ReadStored(const std::string& key);
    bool WritePending(std::string& error, std::vector<std::pair<std::string, PrefValue>>& keptHigher);
    void EnterTrouble();

    std::string _filePath;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    std::map<std::string, PrefValue, std::less<>> _values;
    std::set<std::string, std::less<>> _dirty;
    std::set<std::string, std::less<>> _growOnly;
    bool _clearAll = false;
    bool _reopenable = false;  // a file store that could not be opened yet
    bool _trouble = false;
    bool _troubleReported = false;
    std::function<void()> _troubleListener;
};
