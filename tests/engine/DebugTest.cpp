/*
 * Checks that log lines reach each registered sink and, while one is open, the log file. Sinks and
 * file belong to the static Debug class, so they outlast a test unless undone: a capture ends with
 * its scope, and the file is closed explicitly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/Debug.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

TEST(Debug, SinksReceiveEachLineWithItsLevelUntilRemoved) {
    LogCapture capture;
    {
        // The inner capture's scope ends before "three" is logged, so only the outer one collects
        // all three lines.
        LogCapture second;
        Debug::Log("one");
        Debug::LogWarning("two");
        EXPECT_EQ(second.lines.size(), 2u);
    }
    Debug::LogError("three");
    ASSERT_EQ(capture.lines.size(), 3u);
    EXPECT_EQ(capture.lines[0].level, LogLevel::Normal);
    EXPECT_EQ(capture.lines[1].level, LogLevel::Warning);
    EXPECT_EQ(capture.lines[2].level, LogLevel::Error);
    EXPECT_EQ(capture.lines[2].text, "three");
}

TEST(Debug, LogFileGetsPrefixedLinesAppended) {
    TempFolder dir;
    const std::string path = dir.file("game.log");
    { std::ofstream(path) << "earlier run\n"; }
    // The file already holds a line, so opening it must append rather than truncate.
    ASSERT_TRUE(Debug::OpenLogFile(path));
    Debug::Log("plain");
    Debug::LogWarning("careful");
    Debug::LogError("broken");
    // Flushed per line: readable before the file is closed.
    std::stringstream before;
    before << std::ifstream(path).rdbuf();
    Debug::CloseLogFile();
    // Logged after the close, so the second read must equal the first.
    Debug::Log("not in the file");
    EXPECT_EQ(before.str(), "earlier run\nplain\n[warning] careful\n[error] broken\n");
    std::stringstream after;
    after << std::ifstream(path).rdbuf();
    EXPECT_EQ(after.str(), before.str());
}

TEST(Debug, UnopenableLogFileIsReportedNotFatal) {
    LogCapture capture;
    EXPECT_FALSE(Debug::OpenLogFile("/nonexistent-folder-for-quadrop/x.log"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    Debug::Log("still works");
    EXPECT_TRUE(capture.Contains("still works"));
}
