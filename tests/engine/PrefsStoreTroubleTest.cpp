// A store that cannot be opened or written for a while: the file stays where
// it is, nothing pending is lost, the player is told once, and values that
// only grow are never lowered by an older copy of the values.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/PrefsStore.h"
#include "tests/support/Confined.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

bool AnyMovedAside(const std::string& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

void MakeStore(const std::string& path, int keys) {
    auto store = PrefsStore::Open(path);
    for (int i = 0; i < keys; ++i) store->SetInt("key" + std::to_string(i), i);
    store->Save();
}

// Runs `body` in a child process (for process-wide limits); its exit code.
int InChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        Debug::SetStderrEnabled(false);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

}  // namespace

// The -shm index made unusable (as a root-owned one left by a run with other
// rights is): the healthy store is kept, and written once it opens again.
TEST(PrefsStoreTrouble, StoreThatCannotBeOpenedForNowIsKeptAndWrittenLater) {
    TempFolder dir;
    const std::string path = dir.file("prefs.db");
    MakeStore(path, 50);
    fs::create_directory(path + "-shm");

    int told = 0;
    {
        auto store = PrefsStore::Open(path);
        store->SetTroubleListener([&] { ++told; });
        store->SetInt("key3", 300);
        store->SetInt("fresh", 1);
        EXPECT_FALSE(store->Save());
        EXPECT_TRUE(store->InTrouble());
        EXPECT_FALSE(store->Save());
        EXPECT_EQ(told, 1) << "the player is told once";
        EXPECT_TRUE(fs::is_regular_file(path));
        EXPECT_FALSE(AnyMovedAside(dir.path()));

        fs::remove(path + "-shm");
        EXPECT_TRUE(store->Save());
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_FALSE(store->InTrouble());
        EXPECT_EQ(store->GetInt("key7"), 7) << "stored values come back once the file opens";
    }
    auto reopened = PrefsStore::Open(path);
    EXPECT_EQ(reopened->Keys().size(), 51u);
    EXPECT_EQ(reopened->GetInt("key3"), 300);
    EXPECT_EQ(reopened->GetInt("fresh"), 1);
    EXPECT_EQ(reopened->GetInt("key49"), 49);
}

// No file descriptor left (as under "ulimit -n 5"): not a damaged file.
TEST(PrefsStoreTrouble, NoDescriptorsLeftKeepsTheStore) {
    TempFolder dir;
    const std::string path = dir.file("prefs.db");
    MakeStore(path, 20);
    const int code = InChild([&] {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = 4;  // room for the database, none for its -wal and -shm
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return 10;
        for (int fd = 3; fd < 64; ++fd) close(fd);
        auto store = PrefsStore::Open(path);
        if (store->IsPersistent()) return 11;
        store->SetInt("late", 5);
        store.reset();
        return 0;
    });
    ASSERT_EQ(code, 0);
    EXPECT_FALSE(AnyMovedAside(dir.path()));
    auto store = PrefsStore::Open(path);
    EXPECT_EQ(store->Keys().size(), 20u);
}

// Writes fail as on a full disk (file size limit): the pending values stay,
// the player is told once, and the next Save that can write stores them.
TEST(PrefsStoreTrouble, FailedSavesKeepTheValuesAndTellOnce) {
    TempFolder dir;
    const std::string path = dir.file("prefs.db");
    MakeStore(path, 5);
    const int code = InChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        auto store = PrefsStore::Open(path);
        if (!store->IsPersistent()) return 10;
        int told = 0;
        store->SetTroubleListener([&] { ++told; });
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t original = limit.rlim_cur;
        limit.rlim_cur = 0;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 11;
        store->SetInt("score", 1234);
        store->SetString("text", std::string(20000, 'x'));
        if (store->Save()) return 12;
        store->SetInt("score", 1500);
        if (store->Save()) return 13;
        if (told != 1) return 14;
        if (!store->HasPendingChanges()) return 15;
        limit.rlim_cur = original;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 16;
        if (!store->Save()) return 17;
        return 0;
    });
    ASSERT_EQ(code, 0);
    auto store = PrefsStore::Open(path);
    EXPECT_EQ(store->GetInt("score"), 1500);
    EXPECT_EQ(store->GetString("text").size(), 20000u);
    EXPECT_EQ(store->GetInt("key4"), 4);
}

// Two copies of the values on one file: the older one's lower high score
// and counters do not overwrite the higher stored ones; other keys do.
TEST(PrefsStoreTrouble, GrowOnlyValuesAreNeverLowered) {
    TempFolder dir;
    const std::string path = dir.file("prefs.db");
    auto first = PrefsStore::Open(path);
    auto older = PrefsStore::Open(path);
    for (PrefsStore* s : {first.get(), older.get()}) {
        s->MarkGrowOnly("high");
        s->MarkGrowOnly("count");
    }
    first->SetString("high", "1000");
    first->SetInt("count", 12);
    first->SetInt("plain", 9);
    ASSERT_TRUE(first->Save());

    older->SetString("high", "500");
    older->SetInt("count", 3);
    older->SetInt("plain", 2);
    ASSERT_TRUE(older->Save());
    EXPECT_EQ(older->GetString("high"), "1000") << "the higher stored value is read back";
    EXPECT_EQ(older->GetInt("count"), 12);

    older->SetString("high", "1200");
    ASSERT_TRUE(older->Save());
    first.reset();
    older.reset();
    auto store = PrefsStore::Open(path);
    EXPECT_EQ(store->GetString("high"), "1200");
    EXPECT_EQ(store->GetInt("count"), 12);
    EXPECT_EQ(store->GetInt("plain"), 2);
}

namespace {

// A store as a player leaves it: the high score and a cleared tutorial.
void MakePlayedStore(const std::string& path) {
    auto store = PrefsStore::Open(path);
    store->SetString("Option_HighScore", "4321");
    store->SetInt("Option_Prefab_Tutorial_Basic", 1);
    store->Save();
}

std::string Bytes(const std::string& path) {
    std::string text;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "";
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    return text;
}

std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The store of `path` opened where it cannot be written: stored values
// shown, the player told once, a change kept pending; 0 when all holds.
int OpenUnwritable(const std::string& path) {
    int told = 0;
    auto store = PrefsStore::Open(path);
    store->SetTroubleListener([&] { ++told; });
    if (store->GetString("Option_HighScore", "0") != "4321") return 20;
    if (store->GetInt("Option_Prefab_Tutorial_Basic") != 1) return 21;
    if (!store->InTrouble() || told != 1) return 22;
    store->SetString("Option_HighScore", "5000");
    if (store->Save()) return 23;
    store->SetInt("GameCount", 2);
    if (store->Save()) return 24;
    if (told != 1) return 25;
    if (store->GetString("Option_HighScore") != "5000") return 26;
    return 0;
}

}  // namespace

// A disk too full for the store's -shm index and -wal (here: no file may
// grow): the stored values are read, the changes wait, and the first Save
// after space comes back writes them over what is stored.
TEST(PrefsStoreTrouble, FullDiskAtStartReadsTheStoreAndWritesLater) {
    TempFolder dir;
    const std::string path = dir.file("prefs.db");
    MakePlayedStore(path);
    const std::string before = Bytes(path);
    const int code = confined::InChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t original = limit.rlim_cur;
        limit.rlim_cur = 0;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        int told = 0;
        auto store = PrefsStore::Open(path);
        store->SetTroubleListener([&] { ++told; });
        if (store->IsPersistent()) return 11;
        if (store->GetString("Option_HighScore", "0") != "4321") return 12;
        if (told != 1) return 13;
        store->SetInt("GameCount", 2);
        store->SetString("Option_HighScore", "5000");
        if (store->Save() || store->Save()) return 14;
        if (told != 1) return 15;
        limit.rlim_cur = original;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 16;
        if (!store->Save()) return 17;
        if (store->InTrouble() || store->GetInt("Option_Prefab_Tutorial_Basic") != 1) return 18;
        return 0;
    });
    ASSERT_EQ(code, 0);
    EXPECT_FALSE(AnyMovedAside(dir.path()));
    auto store = PrefsStore::Open(path);
    EXPECT_EQ(store->GetString("Option_HighScore"), "5000");
    EXPECT_EQ(store->GetInt("GameCount"), 2);
    EXPECT_EQ(store->GetInt("Option_Prefab_Tutorial_Basic"), 1);
    EXPECT_NE(before, "");
}

// The same on a real full file system (a small tmpfs), where one can be mounted.
TEST(PrefsStoreTrouble, FullTmpfsReadsTheStoreAndWritesWhenSpaceComesBack) {
    TempFolder dir;
    const int code = confined::InChild([&] {
        std::string why;
        if (!confined::MountSmallDisk(dir.path(), 256 * 1024, why)) {
            std::fprintf(stderr, "%s\n", why.c_str());
            return confined::kSkip;
        }
        const std::string path = dir.file("prefs.db");
        MakePlayedStore(path);
        if (!confined::FillDisk(dir.path())) return 10;
        const std::string before = Bytes(path);
        if (const int failed = OpenUnwritable(path)) return failed;
        if (Bytes(path) != before) return 11;
        if (AnyMovedAside(dir.path())) return 12;
        // Space comes back while the program runs.
        {
            auto store = PrefsStore::Open(path);
            store->SetInt("GameCount", 3);
            if (store->Save()) return 13;
            fs::remove(dir.file("filler"));
            if (!store->Save()) return 14;
        }
        auto store = PrefsStore::Open(path);
        if (!store->IsPersistent() || store->GetInt("GameCount") != 3) return 15;
        if (store->GetString("Option_HighScore") != "4321") return 16;
        return 0;
    });
    if (code == confined::kSkip) GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(code, 0);
}

// A read-only data folder with a valid store: the values are shown and
// nothing at all is written there. Made read-only by its rights (as an
// unprivileged user: root ignores rights) and by a read-only mount.
TEST(PrefsStoreTrouble, ReadOnlyFolderIsReadAndLeftUntouched) {
    struct Way {
        const char* name;
        std::function<bool(const std::string&, std::string&)> make;
    };
    const Way ways[] = {
        {"rights", [](const std::string&, std::string& why) { return confined::LoseRootRights(why); }},
        {"mount",
         [](const std::string& folder, std::string& why) { return confined::MountReadOnly(folder, why); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        TempFolder dir;
        const std::string path = dir.file("prefs.db");
        MakePlayedStore(path);
        fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
        const std::vector<std::string> names = Names(dir.path());
        const std::string before = Bytes(path);
        const int code = confined::InChild([&] {
            std::string why;
            if (!way.make(dir.path(), why)) {
                std::fprintf(stderr, "%s\n", why.c_str());
                return confined::kSkip;
            }
            if (access(dir.path().c_str(), W_OK) == 0) return 30;
            return OpenUnwritable(path);
        });
        fs::permissions(dir.path(), fs::perms::owner_all);
        if (code == confined::kSkip) {
            std::printf("[ SKIPPED  ] the folder cannot be made read-only by %s here\n", way.name);
            continue;
        }
        EXPECT_EQ(code, 0);
        EXPECT_EQ(Names(dir.path()), names) << "nothing is created in the folder";
        EXPECT_EQ(Bytes(path), before) << "the store is not written";
    }
}
