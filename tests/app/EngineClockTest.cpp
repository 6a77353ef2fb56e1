// The wall clock of a headless run advances with the simulated frames.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/Clock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApp.h"

namespace {

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(EngineClockTest, HeadlessClockStartsAtRealTimeAndFollowsTheFrames) {
    const int64_t before = Clock::NowMilliseconds();
    TestApp app;
    const int64_t start = Clock::NowMilliseconds();
    EXPECT_GE(start, before);
    EXPECT_LT(start - before, 60'000) << "starts at the real time";
    for (int i = 0; i < 600; ++i) app.engine().Step(0.05f);
    EXPECT_NEAR(static_cast<double>(Clock::NowMilliseconds() - start), 30'000.0, 2.0);
}

// The screen report comes every 30 seconds: a script of 31 simulated seconds
// sees it twice (at the scene's start and after 30 s), however fast it runs.
TEST(EngineClockTest, ScriptedRunSeesTheThirtySecondScreenReport) {
    TempFolder dir;
    { std::ofstream(dir.file("s.txt")) << "wait 31\n"; }
    ProgramResult r =
        RunProgram("--script '" + dir.file("s.txt") + "' --data-dir '" + dir.file("data") + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Count(r.output, "Analytics - LogScreen - Game"), 2) << r.output;
}

}  // namespace
