/*
 * Checks a key-value store kept in an SQLite file: typed reads, exact round trips, what Save makes
 * durable, and how Open treats a file it cannot use. Fixture tests each get a fresh folder and
 * mostly write through one store, then read through a second one on the same path, so that the
 * file is tested and not just memory. The damage tests plant a bad file first, then check the log
 * and look for a ".corrupt-" neighbour beside a working new store.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "engine/PrefsStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
    std::stringstream s;
    // The temporary ifstream lives until the end of this statement, so the buffer stays valid
    // while it is copied. A missing file gives an empty string, just like an empty one.
    s << std::ifstream(path, std::ios::binary).rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the caller opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Files in `dir` whose names start with `prefix`.
std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: "prefs.db.corrupt-" does not pick up "prefs.db" itself.
        if (name.rfind(prefix, 0) == 0) found.push_back(entry.path().string());
    }
    return found;
}

class PrefsStoreTest : public ::testing::Test {
  protected:
    std::unique_ptr<PrefsStore> Reopen() { return PrefsStore::Open(_path); }

    TempFolder _dir;
    // Must stay below _dir: members are initialised in declaration order and this one calls
    // _dir.file.
    std::string _path = _dir.file("prefs.db");
};

}  // namespace

TEST_F(PrefsStoreTest, KindIsKeptAndAnotherKindReadsTheDefault) {
    // Runs on the live store and again on a reopened one, so the kind has to be in the file too. A
    // read of another kind is not converted: the int 5 read as a float gives the default 7.0, not
    // 5.0.
    auto check = [](const PrefsStore& s) {
        EXPECT_EQ(s.GetInt("i"), 5);
        EXPECT_EQ(s.GetFloat("f"), 1.5f);
        EXPECT_EQ(s.GetString("s"), "text");
        EXPECT_EQ(s.GetFloat("i", 7.0f), 7.0f);
        EXPECT_EQ(s.GetString("i", "d"), "d");
        EXPECT_EQ(s.GetInt("f", 3), 3);
        EXPECT_EQ(s.GetString("f", "d"), "d");
        EXPECT_EQ(s.GetInt("s", 4), 4);
        EXPECT_EQ(s.GetFloat("s", 2.0f), 2.0f);
        EXPECT_EQ(s.GetInt("missing", -1), -1);
        EXPECT_EQ(s.Get("i"), PrefValue(int32_t{5}));
        EXPECT_EQ(s.Get("f"), PrefValue(1.5f));
        EXPECT_EQ(s.Get("s"), PrefValue(std::string("text")));
        EXPECT_FALSE(s.Get("missing").has_value());
    };
    {
        auto store = PrefsStore::Open(_path);
        store->SetInt("i", 5);
        store->SetFloat("f", 1.5f);
        store->SetString("s", "text");
        check(*store);
        EXPECT_TRUE(store->Save());
    }
    check(*Reopen());
}

TEST_F(PrefsStoreTest, ValuesSurviveReopenExactly) {
    // Values that a careless round trip would change: floats that short decimal text would round,
    // and a key that would break SQL built by joining strings. The lengths 12 and 14 are needed
    // because a plain literal would be cut at its NUL (8 + 1 + 3 and 10 + 1 + 3 bytes).
    const std::vector<std::pair<std::string, PrefValue>> values = {
        {"int max", std::numeric_limits<int32_t>::max()},
        {"int min", std::numeric_limits<int32_t>::min()},
        {"float tiny", std::numeric_limits<float>::denorm_min()},
        {"float big", std::numeric_limits<float>::max()},
        {"float inf", -std::numeric_limits<float>::infinity()},
        {"float third", 1.0f / 3.0f},
        {"string empty", std::string()},
        {"string utf8", std::string("점수 スコア ✓")},
        {std::string("key with\0nul", 12), std::string("value with\0nul", 14)},
        {"'; DROP TABLE prefs; --", std::string("\"quoted\"")},
    };
    {
        auto store = PrefsStore::Open(_path);
        for (const auto& [key, value] : values) {
            // get_if gives null for a kind that is not held, so just one of the three setters runs
            // for each pair.
            if (auto* i = std::get_if<int32_t>(&value)) store->SetInt(key, *i);
            if (auto* f = std::get_if<float>(&value)) store->SetFloat(key, *f);
            if (auto* s = std::get_if<std::string>(&value)) store->SetString(key, *s);
        }
        // NaN never equals itself, so it cannot go into the table compared with EXPECT_EQ. It is
        // checked by isnan instead and accounts for the + 1 in the key count.
        store->SetFloat("float nan", std::nanf(""));
        ASSERT_TRUE(store->Save());
    }
    auto store = Reopen();
    for (const auto& [key, value] : values) EXPECT_EQ(store->Get(key), value) << key;
    EXPECT_TRUE(std::isnan(store->GetFloat("float nan", 0.0f)));
    EXPECT_EQ(store->Keys().size(), values.size() + 1);
}

TEST_F(PrefsStoreTest, SaveIsThePointOfDurability) {
    auto writer = PrefsStore::Open(_path);
    writer->SetInt("a", 1);
    EXPECT_TRUE(writer->HasPendingChanges());
    // A second store on the same path sees only what was saved, so the pending "a" is still
    // missing there.
    EXPECT_FALSE(Reopen()->HasKey("a"));
    ASSERT_TRUE(writer->Save());
    EXPECT_FALSE(writer->HasPendingChanges());
    EXPECT_EQ(Reopen()->GetInt("a"), 1);
    writer->SetInt("a", 2);
    writer->SetString("b", "x");
    EXPECT_EQ(Reopen()->GetInt("a"), 1);
    writer.reset();  // the destructor saves
    auto reread = Reopen();
    EXPECT_EQ(reread->GetInt("a"), 2);
    EXPECT_EQ(reread->GetString("b"), "x");
}

TEST_F(PrefsStoreTest, DeletesPersist) {
    {
        auto store = PrefsStore::Open(_path);
        store->SetInt("keep", 1);
        store->SetInt("drop", 2);
        store->SetString("drop too", "x");
        ASSERT_TRUE(store->Save());
        store->DeleteKey("drop");
        store->DeleteKey("drop too");
        // Deleting a key that does not exist must not disturb the save that follows.
        store->DeleteKey("never there");
        EXPECT_FALSE(store->HasKey("drop"));
        ASSERT_TRUE(store->Save());
    }
    EXPECT_EQ(Reopen()->Keys(), std::vector<std::string>{"keep"});
    {
        auto store = Reopen();
        // The keys are gone from reads at once, before Save. The save must then apply the clear
        // before the new key, or "after" would vanish together with "keep".
        store->DeleteAll();
        EXPECT_TRUE(store->Keys().empty());
        store->SetInt("after", 3);  // written in the same save as the clear
        ASSERT_TRUE(store->Save());
    }
    EXPECT_EQ(Reopen()->Keys(), std::vector<std::string>{"after"});
}

TEST_F(PrefsStoreTest, KeysAreSorted) {
    auto store = PrefsStore::Open(_path);
    for (const char* key : {"b", "a", "Option_Z", "c", "Option_A"}) store->SetInt(key, 0);
    // The order is by byte value, so upper case comes before lower case.
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"Option_A", "Option_Z", "a", "b", "c"}));
}

TEST_F(PrefsStoreTest, CreatesMissingFolders) {
    const std::string nested = _dir.file("a/b/prefs.db");
    {
        auto store = PrefsStore::Open(nested);
        EXPECT_TRUE(store->IsPersistent());
        // No Save here: leaving the scope destroys the store, and that writes the value.
        store->SetInt("x", 1);
    }
    EXPECT_EQ(PrefsStore::Open(nested)->GetInt("x"), 1);
}

TEST_F(PrefsStoreTest, EmptyFileIsAnEmptyStore) {
    // SQLite takes a file of zero bytes for a valid empty database, so nothing may be moved aside
    // or logged.
    WriteAll(_path, "");
    LogCapture capture;
    auto store = Reopen();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(FilesStartingWith(_dir.path(), "prefs.db.corrupt-").empty());
    EXPECT_EQ(capture.Count(LogLevel::Warning) + capture.Count(LogLevel::Error), 0);
}

namespace {

struct Damage {
    const char* name;
    std::function<void(const std::string& path)> apply;
};

void MakeStoreWithData(const std::string& path) {
    auto store = PrefsStore::Open(path);
    // About 50 KB of values, so the file reaches well past the range that the "damaged pages" case
    // overwrites.
    for (int i = 0; i < 500; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    store->Save();
}

void Overwrite(const std::string& path, std::streamoff at, const std::string& bytes) {
    // Opening for both reading and writing keeps the existing contents; an output stream alone
    // would truncate the file.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST_F(PrefsStoreTest, UnreadableFileIsMovedAsideAndReplaced) {
    const std::vector<Damage> damages = {
        {"text file", [](const std::string& p) { WriteAll(p, "this is not a database\n"); }},
        {"damaged header",
         [](const std::string& p) {
             MakeStoreWithData(p);
             Overwrite(p, 0, std::string(16, 'X'));
         }},
        {"damaged pages",
         [](const std::string& p) {
             MakeStoreWithData(p);
             // Overwrites bytes 4196 to 12196 and leaves the first 4096 alone, so the header still
             // looks right and the damage shows only further in.
             Overwrite(p, 4096 + 100, std::string(8000, '\xff'));
         }},
        {"foreign database",
         [](const std::string& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             // A sound SQLite file whose "prefs" table has other columns: it opens as a database
             // but cannot serve as a store.
             sqlite3_exec(db, "CREATE TABLE prefs(x); INSERT INTO prefs VALUES(1);", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
         }},
        {"folder in its place", [](const std::string& p) { fs::create_directories(p + "/inner"); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        TempFolder dir;
        const std::string path = dir.file("prefs.db");
        damage.apply(path);
        // Taken before Open, which moves away whatever is at the path. A folder has no bytes to
        // compare, so only its move is checked.
        const bool wasFile = fs::is_regular_file(path);
        const std::string original = wasFile ? ReadAll(path) : "";

        LogCapture capture;
        {
            auto store = PrefsStore::Open(path);
            EXPECT_TRUE(store->IsPersistent());
            EXPECT_TRUE(store->Keys().empty());
            store->SetInt("fresh", 1);
            EXPECT_TRUE(store->Save());
        }
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(capture.Contains("moved to " + path + ".corrupt-"));

        const std::vector<std::string> aside = FilesStartingWith(dir.path(), "prefs.db.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        if (wasFile) {
            // Compared inside EXPECT_TRUE so that a failure does not print the whole binary
            // contents.
            EXPECT_TRUE(ReadAll(aside[0]) == original) << "the moved file keeps its bytes";
        }
        EXPECT_EQ(PrefsStore::Open(path)->GetInt("fresh"), 1);
    }
}

TEST_F(PrefsStoreTest, SecondDamagedFileGetsItsOwnAsideName) {
    for (int i = 0; i < 2; ++i) {
        // On the second pass this overwrites the good store that the first pass left at the path,
        // so there is a damaged file to move again.
        WriteAll(_path, "garbage " + std::to_string(i));
        Reopen();
    }
    EXPECT_EQ(FilesStartingWith(_dir.path(), "prefs.db.corrupt-").size(), 2u);
}

TEST_F(PrefsStoreTest, UnusablePathFallsBackToMemory) {
    // A regular file stands where the path needs a folder, so the folder can be neither created
    // nor entered.
    WriteAll(_dir.file("plainfile"), "x");
    LogCapture capture;
    auto store = PrefsStore::Open(_dir.file("plainfile/prefs.db"));
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    store->SetInt("a", 4);
    EXPECT_EQ(store->GetInt("a"), 4);
    // The values work in memory, but Save has to report that they reached no file.
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(ReadAll(_dir.file("plainfile")), "x");
}

TEST_F(PrefsStoreTest, StoreInUseByAnotherWriterIsNotMovedAside) {
    MakeStoreWithData(_path);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(_path.c_str(), &other), SQLITE_OK);
    // The file is healthy and only locked. Treating the failed open as damage would move away the
    // data of a running program.
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    {
        LogCapture capture;
        auto store = Reopen();
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    }
    // In exclusive locking mode the lock outlasts the COMMIT, so the connection must be closed as
    // well before the store can be opened again.
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(FilesStartingWith(_dir.path(), "prefs.db.corrupt-").empty());
    EXPECT_EQ(Reopen()->Keys().size(), 500u);
}

TEST(PrefsStoreCurrent, DestroyedStoreStopsBeingCurrent) {
    auto store = PrefsStore::OpenInMemory();
    PrefsStore::SetCurrent(store.get());
    EXPECT_EQ(PrefsStore::Current(), store.get());
    // SetCurrent takes a plain pointer and the test keeps ownership, so the destructor has to
    // clear it or Current would dangle.
    store.reset();
    EXPECT_EQ(PrefsStore::Current(), nullptr);
}
