/*
 * Checks which log calls reach the captured output, at what level and with what text. Two static
 * flags decide this: one for the ordinary levels and one for UserDebugTest alone. Each test
 * captures lines while it logs, then looks at their number and order.
 */
#include <gtest/gtest.h>

#include "framework/base/Log.h"
#include "tests/support/LogCapture.h"

namespace {

class LogTest : public ::testing::Test {
  protected:
    // The flags are static and would carry over into later tests, so both go back to the values
    // these tests start from.
    void TearDown() override {
        Log::_isEnable = true;
        Log::_isUserDebugTest = false;
    }
};

}  // namespace

TEST_F(LogTest, EnabledLogWritesEachLevel) {
    LogCapture capture;
    Log::Normal("n");
    Log::Format("{0} of {1:N0}", 1, 2000);
    Log::Warning("w");
    Log::Error("e");
    Log::UserDebugTest("hidden by default");
    // Five calls but four lines, as UserDebugTest is off by default. The "N0" format gives 2000
    // its thousands separator.
    ASSERT_EQ(capture.lines.size(), 4u);
    EXPECT_EQ(capture.lines[1].text, "1 of 2,000");
    EXPECT_EQ(capture.lines[1].level, LogLevel::Normal);
    EXPECT_EQ(capture.lines[2].level, LogLevel::Warning);
    EXPECT_EQ(capture.lines[3].level, LogLevel::Error);
}

TEST_F(LogTest, DisabledLogWritesNothing) {
    Log::LogEnable(false);
    LogCapture capture;
    Log::Normal("n");
    Log::Format("{0}", 1);
    Log::Warning("w");
    Log::Error("e");
    EXPECT_TRUE(capture.lines.empty());
}

TEST_F(LogTest, UserDebugTestFollowsItsOwnFlag) {
    // Ordinary logging is off here, so the line that arrives shows that the second flag works
    // alone. It arrives at the Error level.
    Log::LogEnable(false);
    Log::_isUserDebugTest = true;
    LogCapture capture;
    Log::UserDebugTest("shown");
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0].level, LogLevel::Error);
    EXPECT_EQ(capture.lines[0].text, "shown");
}
