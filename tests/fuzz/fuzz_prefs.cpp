// Rows of the preference store as another program (or damage) could leave
// them: any key, kind and value type; the store opens, reads and saves.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "engine/PrefsStore.h"
#include "tests/fuzz/FuzzEngine.h"

namespace {
// Builds a preference database straight through SQLite from the input, then opens the same file
// through the store, reads each key as three types, overwrites it and saves. The file lives in a
// folder made once per process, so its rows must be cleared before each input.
std::string Path() {
    static std::string path = [] {
        char pattern[] = "/dev/shm/quadrop-fuzz-prefs-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp") + "/prefs.db";
    }();
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    FuzzEngine();
    FuzzedDataProvider in(data, size);
    const std::string path = Path();
    std::error_code ec;
    // The write-ahead log and shared-memory files go with the database, or rows from an earlier
    // input could reach this one. The error code keeps a missing file from throwing.
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(path + end, ec);

    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return 0;
    // The journal mode is set before BEGIN because SQLite does not change it inside a transaction.
    // One transaction then covers all rows.
    sqlite3_exec(db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY; BEGIN", nullptr, nullptr, nullptr);
    // The value column has no declared type, so SQLite keeps each value in the type it was bound
    // with.
    sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1, &insert,
                       nullptr);
    while (in.remaining_bytes() > 0) {
        const std::string key = in.ConsumeRandomLengthString(64);
        // A statement that has been stepped must be reset before new values can be bound.
        sqlite3_reset(insert);
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, in.ConsumeIntegralInRange<int>(-1, 3));
        switch (in.ConsumeIntegralInRange<int>(0, 4)) {
            case 0:
                sqlite3_bind_int64(insert, 3, in.ConsumeIntegral<int64_t>());
                break;
            case 1:
                sqlite3_bind_double(insert, 3, in.ConsumeFloatingPoint<double>());
                break;
            case 2: {
                const std::string text = in.ConsumeRandomLengthString(256);
                sqlite3_bind_text(insert, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
                break;
            }
            case 3: {
                const std::string blob = in.ConsumeRandomLengthString(256);
                sqlite3_bind_blob(insert, 3, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
                break;
            }
            default:
                sqlite3_bind_null(insert, 3);
        }
        sqlite3_step(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // The statement is finalized first, since sqlite3_close refuses while one is still open.
    sqlite3_close(db);

    auto store = PrefsStore::Open(path);
    for (const std::string& key : store->Keys()) {
        store->GetInt(key);
        store->GetFloat(key);
        store->GetString(key);
        store->MarkGrowOnly(key);
        store->SetString(key, "1");
    }
    store->Save();
    return 0;
}
