/*
 * Holds a worker open with an atomic flag to show that a task becomes done only in a stepped
 * frame, even after its work has ended.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/BackgroundTask.h"
#include "tests/support/TestApp.h"

namespace {

TEST(BackgroundTaskTest, CompletesOnTheMainThreadAfterTheWorkAndKeepsTheEngineAwake) {
    TestApp app;
    std::atomic<bool> release{false};
    BackgroundTaskPtr task = BackgroundTask::Run([&release] {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    });
    app.Step(3);
    EXPECT_FALSE(task->isDone()) << "the work has not ended";
    EXPECT_EQ(app.engine().IdleSeconds(), 0.0) << "a pending task is work to come";
    release = true;
    // Lets the worker, which polls the flag about every millisecond, finish before the next frame.
    task->WaitFor(5.0f);
    EXPECT_FALSE(task->isDone()) << "completion waits for a frame";
    app.Step();
    EXPECT_TRUE(task->isDone());
    EXPECT_TRUE(task->result());
}

}  // namespace
