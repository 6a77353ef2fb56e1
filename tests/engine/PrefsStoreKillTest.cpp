// A writer process saving preferences in a burst is killed at a random
// moment; the store must open afterwards and hold every save that returned.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "engine/Debug.h"
#include "engine/PrefsStore.h"
#include "tests/support/TempFolder.h"

namespace {

// Child side: each round writes a counter, one new key and a rewritten text,
// saves, then reports the round over the pipe. Never returns.
[[noreturn]] void WriteUntilKilled(const std::string& path, int reportFd) {
    Debug::SetStderrEnabled(false);
    auto store = PrefsStore::Open(path);
    if (!store->IsPersistent()) _exit(2);
    for (int32_t round = 0; round < 10'000'000; ++round) {
        store->SetInt("round", round);
        store->SetInt("key" + std::to_string(round), round);
        store->SetString("text", std::string(64 + round % 512, static_cast<char>('a' + round % 26)));
        if (!store->Save()) _exit(3);
        if (write(reportFd, &round, sizeof round) != static_cast<ssize_t>(sizeof round)) _exit(4);
    }
    _exit(0);
}

}  // namespace

TEST(PrefsStoreKill, EverySaveThatReturnedSurvivesSigkill) {
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 6; ++attempt) {
        TempFolder dir;
        const std::string path = dir.file("prefs.db");
        // The first attempt kills at once, while the store may still be being created.
        const int delayMicros = attempt == 0 ? 0 : std::uniform_int_distribution<int>(0, 40'000)(random);
        SCOPED_TRACE("attempt " + std::to_string(attempt) + ", kill after " + std::to_string(delayMicros) +
                     " us");

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteUntilKilled(path, fds[1]);
        }
        close(fds[1]);

        int32_t lastReported = -1;
        if (attempt > 0) {
            // Wait for the first completed save, then let the burst run a while.
            ASSERT_EQ(read(fds[0], &lastReported, sizeof lastReported),
                      static_cast<ssize_t>(sizeof lastReported));
            std::this_thread::sleep_for(std::chrono::microseconds(delayMicros));
        }
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int32_t round = 0;
        while (read(fds[0], &round, sizeof round) == static_cast<ssize_t>(sizeof round)) lastReported = round;
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer stopped early, status " << status;

        auto store = PrefsStore::Open(path);
        ASSERT_TRUE(store->IsPersistent());
        const int32_t stored = store->GetInt("round", -1);
        // The save in flight at the kill may or may not have landed; earlier ones must have.
        EXPECT_GE(stored, lastReported);
        EXPECT_LE(stored, lastReported + 1);
        // Each save is all or nothing: every key up to the stored round is there, none after.
        int missing = 0;
        for (int32_t i = 0; i <= stored; ++i) missing += store->GetInt("key" + std::to_string(i), -1) != i;
        EXPECT_EQ(missing, 0);
        EXPECT_FALSE(store->HasKey("key" + std::to_string(stored + 1)));
        if (stored >= 0) {
            EXPECT_EQ(store->GetString("text"),
                      std::string(64 + stored % 512, static_cast<char>('a' + stored % 26)));
        }
        RecordProperty("saves_before_kill_" + std::to_string(attempt), stored + 1);
    }
}
