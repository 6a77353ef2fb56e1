// One running program per data folder: a second start says so and leaves
// the folder alone; a killed holder leaves no lock behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/DataFolderLock.h"
#include "tests/support/Confined.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

// This process holds the lock while the program is started twice as a separate process; exit
// status 3 is the refusal.
TEST(DataFolderLockTest, SecondStartOnAFolderInUseLeavesItAlone) {
    TempFolder dir;
    DataFolderLock running;
    std::string error;
    ASSERT_TRUE(running.Acquire(dir.path(), error)) << error;

    for (const char* mode : {"--headless --frames 3", "--headless --frames 3 --seed 4"}) {
        ProgramResult r = RunProgram(std::string(mode) + " --data-dir '" + dir.path() + "'");
        EXPECT_EQ(r.status, 3) << r.output;
        EXPECT_NE(r.output.find("in use by another running copy"), std::string::npos) << r.output;
    }
    EXPECT_FALSE(fs::exists(dir.file("prefs.db")));
    EXPECT_FALSE(fs::exists(dir.file("quadrop.log")));

    // The lock also excludes a second object within the same process.
    DataFolderLock second;
    EXPECT_FALSE(second.Acquire(dir.path(), error));
}

TEST(DataFolderLockTest, LockDiesWithItsProcess) {
    TempFolder dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataFolderLock lock;
        std::string error;
        const char ok = lock.Acquire(dir.path(), error) ? 1 : 0;
        // The byte tells the parent that Acquire has returned; its blocking read keeps it from
        // trying the folder too early.
        if (write(ready[1], &ok, 1) != 1) _exit(1);
        pause();
        // Skips the destructors and exit handlers inherited from the test process.
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 1);
    std::string error;
    DataFolderLock mine;
    EXPECT_FALSE(mine.Acquire(dir.path(), error));
    kill(child, SIGKILL);
    // The kernel drops the lock as the process ends, so the child must be reaped before the next
    // Acquire.
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    // The file outlives its holder; its mere presence does not mean the folder is locked.
    EXPECT_TRUE(fs::exists(dir.file(".lock")));
    EXPECT_TRUE(mine.Acquire(dir.path(), error)) << error;

    ProgramResult r = RunProgram("--headless --frames 2 --data-dir '" + dir.path() + "'");
    EXPECT_EQ(r.status, 3) << "held by this process now: " << r.output;
}

// A .lock that cannot be opened for writing (here a folder of that name,
// which no one, root included, can write): the lock is still taken, and a
// second copy still stays out.
TEST(DataFolderLockTest, ALockThatCannotBeWrittenIsStillTaken) {
    TempFolder dir;
    fs::create_directory(dir.file(".lock"));
    std::string message;
    DataFolderLock first;
    EXPECT_EQ(first.Take(dir.path(), message), DataFolderLock::Outcome::Locked) << message;
    DataFolderLock second;
    EXPECT_EQ(second.Take(dir.path(), message), DataFolderLock::Outcome::InUse);
    EXPECT_NE(message.find("in use by another running copy"), std::string::npos) << message;
}

// A read-only data folder, with and without a .lock left from a run that
// could write: one running copy is still the rule.
TEST(DataFolderLockTest, AReadOnlyFolderIsLockedAgainstASecondCopy) {
    for (const bool withLockFile : {true, false}) {
        SCOPED_TRACE(withLockFile ? "with .lock" : "without .lock");
        TempFolder dir;
        if (withLockFile) std::ofstream(dir.file(".lock"));
        const int code = confined::InChild([&] {
            std::string why;
            if (!confined::MountReadOnly(dir.path(), why)) {
                std::fprintf(stderr, "%s\n", why.c_str());
                return confined::kSkip;
            }
            std::string message;
            DataFolderLock first, second;
            if (first.Take(dir.path(), message) != DataFolderLock::Outcome::Locked) return 10;
            if (second.Take(dir.path(), message) != DataFolderLock::Outcome::InUse) return 11;
            return 0;
        });
        if (code == confined::kSkip) GTEST_SKIP() << "no read-only mount can be made here";
        EXPECT_EQ(code, 0);
        EXPECT_EQ(fs::exists(dir.file(".lock")), withLockFile) << "nothing is created";
    }
}
