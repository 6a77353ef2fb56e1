// The scenario driver given what a user can get wrong: each mistake is a
// clear error and a non-zero exit, or does the sound thing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(ScenarioDriverErrors, MistakesGiveAClearErrorAndANonZeroExit) {
    TempFolder dir;
    std::filesystem::create_directory(dir.file("folder"));
    // Writes one script file and returns the options that run it. The calls happen while the table
    // below is being built, so every script exists before the first run. Binary mode keeps the
    // control byte and line ends as given.
    auto script = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir.file(name), std::ios::binary) << text;
        return "--script '" + dir.file(name) + "' --data-dir '" + dir.file("data") + "'";
    };
    // The value 1e9 does parse as a number, so it is the upper limit that refuses it. The limits
    // agree with each other at 60 frames a second: 3600 * 60 = 216000. The control byte must come
    // back as the visible text \x01, not as a raw byte.
    struct Case {
        std::string args;
        const char* says;
    } cases[] = {
        {script("wait.txt", "wait 1e9\n"), "line 1: wait takes at most 3600 seconds"},
        {script("settle.txt", "until-settled 1e9\n"), "line 1: until-settled takes at most 3600 seconds"},
        {script("frames.txt", "frames 2000000000\n"), "line 1: frames takes at most 216000 frames"},
        {script("control.txt", "fr\x01mes 1\n"), "unknown command 'fr\\x01mes'"},
        {"--script '" + dir.file("folder") + "'", "is a folder"},
        {"--headless --frames 1 --scene Nowhere --data-dir '" + dir.file("data") + "'",
         "there is no scene named Nowhere"},
        {"--headless --frames 1 --assets '" + dir.file("nothing") + "' --data-dir '" + dir.file("data") + "'",
         "is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ProgramResult r = RunProgram(c.args);
        EXPECT_NE(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

TEST(ScenarioDriverErrors, ByteOrderMarkAndTextThatIsNotUtf8AreFine) {
    TempFolder dir;
    // The three leading bytes are a UTF-8 byte order mark. They must be skipped, or the first word
    // would not be read as pref.
    std::ofstream(dir.file("s.txt"), std::ios::binary) << "\xEF\xBB\xBF"
                                                          "pref Name string caf\xE9 \xFF\n"
                                                          "frames 2\n";
    ProgramResult r = RunProgram("--script '" + dir.file("s.txt") + "' --data-dir '" + dir.file("data") +
                                 "' --dump '" + dir.file("end.json") + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(dir.file("end.json"));
    // With the last argument false, a parse error gives a discarded value instead of an exception,
    // so a broken dump fails the next check.
    const nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["frame"], 2);
    // E9 and FF are each invalid where they stand, and each becomes EF BF BD, the UTF-8 form of
    // U+FFFD. The space between them survives.
    EXPECT_EQ(dump["prefs"]["Name"], "caf\xEF\xBF\xBD \xEF\xBF\xBD") << "bad bytes are replaced";
}

}  // namespace
