// The worker that writes small files durably: the latest text of a path wins,
// waiting and cancelling leave nothing under way, the destructor finishes
// what was handed in, and a failure is logged on the main thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Debug.h"
#include "engine/DurableFileWriter.h"
#include "tests/support/TempFolder.h"

namespace {

// A file that cannot be opened reads as an empty string, so a missing file shows up as a mismatch
// in the comparison, not as an exception.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DurableFileWriterTest, TheLatestTextOfEachPathIsWrittenWholeWithNoTemporaryFileLeft) {
    TempFolder dir;
    const std::string a = dir.file("a.json"), b = dir.file("b.json");
    DurableFileWriter writer;
    for (int i = 0; i < 200; ++i) {
        // Each text is 50 characters longer than the one before, up to "a199" plus 9950 x's, so an
        // older or partly written text cannot pass for the last.
        writer.Submit(a, "a" + std::to_string(i) + std::string(size_t(i) * 50, 'x'), "A", "lost");
        // Submitted at 0, 10 and so on up to 190, which makes "b190" the latest text of this path.
        if (i % 10 == 0) writer.Submit(b, "b" + std::to_string(i), "B", "lost");
    }
    writer.Wait(a);
    EXPECT_EQ(ReadText(a), "a199" + std::string(199 * 50, 'x'));
    writer.WaitAll();
    EXPECT_EQ(ReadText(b), "b190");
    EXPECT_FALSE(std::filesystem::exists(a + DurableFileWriter::kTempSuffix));
    EXPECT_FALSE(std::filesystem::exists(b + DurableFileWriter::kTempSuffix));
}

TEST(DurableFileWriterTest, NothingOfAPathIsWrittenAfterItsCancelReturns) {
    TempFolder dir;
    const std::string path = dir.file("save.json");
    DurableFileWriter writer;
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 5; ++i) writer.Submit(path, std::string(4096, char('a' + i)), "Save", "lost");
        // Cancel has to come before the remove: a write still under way could otherwise put the
        // file back. WaitAll then lets any leftover write show itself before the check.
        writer.Cancel(path);
        std::filesystem::remove(path);
        writer.WaitAll();
        ASSERT_FALSE(std::filesystem::exists(path)) << "round " << round;
    }
}

TEST(DurableFileWriterTest, TheDestructorFinishesEveryWriteHandedIn) {
    TempFolder dir;
    {
        // The inner scope runs the destructor before the files are read; nothing else here waits
        // for the writes.
        DurableFileWriter writer;
        for (int i = 0; i < 8; ++i)
            writer.Submit(dir.file(std::to_string(i) + ".txt"), "text " + std::to_string(i), "File", "lost");
    }
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ReadText(dir.file(std::to_string(i) + ".txt")), "text " + std::to_string(i));
}

TEST(DurableFileWriterTest, AFailedWriteIsLoggedOnTheMainThreadAndLeavesTheOldFile) {
    TempFolder dir;
    struct Line {
        std::string text;
        std::thread::id thread;
    };
    std::vector<Line> lines;
    // Keeps the delivering thread with each warning, to compare it with the test's own thread
    // below.
    const int sink = Debug::AddSink([&lines](LogLevel level, std::string_view text) {
        if (level == LogLevel::Warning) lines.push_back({std::string(text), std::this_thread::get_id()});
    });
    DurableFileWriter writer;
    const std::string missing = dir.file("no-such-folder/save.json");
    writer.Submit(missing, "{}", "Saved game", "the game is not saved");
    writer.Wait(missing);
    // A folder where the temporary file should go: the rename target stays as it was.
    const std::string kept = dir.file("kept.json");
    std::ofstream(kept) << "old";
    std::filesystem::create_directory(kept + DurableFileWriter::kTempSuffix);
    writer.Submit(kept, "new", "Saved game", "the game is not saved");
    writer.WaitAll();
    // The sink refers to the local vector, so it is removed before the first assertion that can
    // leave the test early.
    Debug::RemoveSink(sink);

    ASSERT_EQ(lines.size(), 2u);
    for (const Line& line : lines) {
        // A find at position 0 means "starts with": the message opens with the label given to
        // Submit and later carries the consequence text after a semicolon.
        EXPECT_EQ(line.text.rfind("Saved game: cannot create ", 0), 0u) << line.text;
        EXPECT_NE(line.text.find("; the game is not saved"), std::string::npos) << line.text;
        EXPECT_EQ(line.thread, std::this_thread::get_id());
    }
    EXPECT_EQ(ReadText(kept), "old");
    EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace

namespace {

// A folder where the file should be: every write of it fails. The listener
// hears once, the log names the folder once, and once the path is written
// the next failure is heard again.
TEST(DurableFileWriterTest, FailuresAreToldOnceUntilThePathIsWrittenAgain) {
    TempFolder dir;
    int warnings = 0;
    const int sink = Debug::AddSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Warning) {
            ++warnings;
            EXPECT_NE(text.find("is a folder, which blocks the file"), std::string::npos) << text;
        }
    });
    DurableFileWriter writer;
    int told = 0;
    writer.SetTroubleListener([&] { ++told; });
    const std::string path = dir.file("save.json");
    std::filesystem::create_directories(path + "/inside");
    for (int i = 0; i < 3; ++i) {
        writer.Submit(path, "{}", "Saved game", "the game is not saved");
        writer.Wait(path);
    }
    EXPECT_EQ(told, 1);
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(writer.InTrouble());

    std::filesystem::remove_all(path);
    writer.Submit(path, "{}", "Saved game", "the game is not saved");
    writer.Wait(path);
    EXPECT_FALSE(writer.InTrouble());
    EXPECT_EQ(ReadText(path), "{}");

    std::filesystem::remove(path);
    std::filesystem::create_directories(path + "/inside");
    writer.Submit(path, "{}", "Saved game", "the game is not saved");
    writer.Poll();  // what the engine does each frame
    writer.WaitAll();
    EXPECT_EQ(told, 2) << "a new failure after a good write is told again";
    Debug::RemoveSink(sink);
}

}  // namespace
