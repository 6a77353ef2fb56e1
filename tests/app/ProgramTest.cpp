// The program as a user starts it: options, answers, exit codes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/BuildPaths.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace {

using Result = ProgramResult;

// The version output is compared whole, newline included, so one extra line in the captured output
// fails the test. The help is only searched for one option, which leaves its wording free to
// change.
TEST(ProgramTest, AnswersVersionAndHelp) {
    Result v = RunProgram("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.output, "Quadrop 1.0.0\n");
    Result h = RunProgram("--help");
    EXPECT_EQ(h.status, 0);
    EXPECT_NE(h.output.find("--headless"), std::string::npos);
}

// Each case pairs a command line with a fragment of the message it must produce. The fragment is
// searched for, not compared whole, so text around it may change. In the last case the option ends
// the line, so there is nothing to take as its value.
TEST(ProgramTest, BadOptionsFailWithAReason) {
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"--bogus", "unknown option '--bogus'"},
        {"--seed x", "--seed needs a whole number"},
        {"--frames -1", "--frames needs a whole number"},
        {"--data-dir", "needs a value"},
    };
    for (const Case& c : cases) {
        Result r = RunProgram(c.args);
        // Status 2 stands for a command line or script that is refused; a window that cannot open
        // ends with 1 instead.
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << ": " << r.output;
    }
}

TEST(ProgramTest, HeadlessRunUsesTheGivenDataFolder) {
    TempFolder dir;
    Result r = RunProgram("--headless --frames 3 --data-dir '" + dir.path() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    // The preferences and the log must both land in the given folder, even in a run of only three
    // frames.
    EXPECT_TRUE(std::filesystem::exists(dir.file("prefs.db")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("quadrop.log")));
}

TEST(ProgramTest, DataFolderComesFromTheEnvironment) {
    TempFolder dir;
    // The assignments stand before the command, so the shell sets them for this one child and the
    // test process keeps its own environment. No --data-dir is passed, since the folder has to
    // come from the variable alone.
    std::string cmd = "QUADROP_DATA_DIR='" + dir.path() + "' SDL_VIDEODRIVER=dummy '" + AppPath() +
                      "' --headless --frames 1 >/dev/null 2>&1";
    // system() returns a wait status, which is 0 only when the shell ended normally with exit code
    // 0, so it needs no unpacking here.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.file("prefs.db")));
}

}  // namespace

namespace {

TEST(ProgramTest, ScenarioScriptRunsAndDumps) {
    TempFolder dir;
    {
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the program opens the script.
        std::ofstream(dir.file("s.txt"))
            << "pref Option_Sound int 0\nframes 3\npause\nresume\ndump " << dir.file("mid.json") << "\n";
    }
    Result r = RunProgram("--script '" + dir.file("s.txt") + "' --data-dir '" + dir.path() + "' --dump '" +
                          dir.file("end.json") + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(dir.file("end.json"));
    nlohmann::json j = nlohmann::json::parse(in);
    // Only "frames 3" advances the count; pause, resume and dump must add no frame of their own.
    EXPECT_EQ(j["frame"], 3);
    EXPECT_EQ(j["prefs"]["Option_Sound"], 0);
    EXPECT_TRUE(std::filesystem::exists(dir.file("mid.json")));
}

TEST(ProgramTest, BadScriptStopsBeforeRunningWithItsLine) {
    TempFolder dir;
    { std::ofstream(dir.file("s.txt")) << "frames 1\n\ntap 9 9\n"; }
    Result r = RunProgram("--script '" + dir.file("s.txt") + "' --data-dir '" + dir.path() + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("line 3: tap needs a row and a column"), std::string::npos) << r.output;
    // The whole script is parsed before the first command runs, so the valid "frames 1" must not
    // have created the preferences.
    EXPECT_FALSE(std::filesystem::exists(dir.file("prefs.db"))) << "nothing ran";
    Result missing = RunProgram("--script '" + dir.file("none.txt") + "'");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.output.find("cannot read the script"), std::string::npos);
}

}  // namespace

namespace {

TEST(ProgramTest, WindowWithoutDisplaySaysSoAndSuggestsHeadless) {
    TempFolder dir;
    // Both display variables are removed, and so is any video driver inherited from the caller,
    // because a dummy driver would let the window open without a display. popen reads standard
    // output only, hence the 2>&1.
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" + std::string(AppPath()) +
                      "' --frames 1 --data-dir '" + dir.path() + "' 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    // The output is read to its end before pclose waits for the program. The result is a wait
    // status, so the exit code has to be taken out with WEXITSTATUS.
    int raw = pclose(p);
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    EXPECT_NE(out.find("--headless"), std::string::npos) << out;
    EXPECT_NE(out.find("xvfb-run"), std::string::npos) << out;
}

}  // namespace

namespace {

// The game through the scenario driver: the board fills and settles, a tap on a
// small block spends one play, and the same seed replays the same game.
TEST(ProgramTest, ScenarioPlaysTheBoardAndRepeatsWithItsSeed) {
    TempFolder dir;
    {
        // The preferences come first so that the script can wait for the board at once, with no
        // presses on popups in between.
        std::ofstream(dir.file("s.txt")) << "pref Option_ServicesPolicy int 1\n"
                                            "pref Option_Prefab_Tutorial_Basic int 1\n"
                                            "pref Option_Prefab_Tutorial_Balloon int 1\n"
                                            "pref Option_Prefab_Tutorial_Heart int 1\n"
                                            "pref Option_Prefab_Tutorial_Lock int 1\n"
                                            "until-settled 20\n"
                                            "dump "
                                         << dir.file("settled.json")
                                         << "\n"
                                            "tap 7 0\n"
                                            "until-settled 10\n";
    }
    // Both runs share the script and the seed but not the data folder; on a shared one the second
    // run would find what the first had saved and not start afresh.
    auto run = [&](const std::string& dataDir, const std::string& out) {
        std::filesystem::create_directories(dataDir);
        return RunProgram("--seed 42 --script '" + dir.file("s.txt") + "' --data-dir '" + dataDir +
                          "' --dump '" + out + "'");
    };
    Result a = run(dir.file("a"), dir.file("a.json"));
    ASSERT_EQ(a.status, 0) << a.output;
    // The script names one settled.json for both runs, so this is read before the second run
    // writes it again.
    nlohmann::json settled = ReadJsonFile(dir.file("settled.json"));
    ASSERT_EQ(settled["board"]["state"], "None");
    int filled = 0;
    for (auto& cell : settled["board"]["cells"])
        if (!cell["type"].is_null()) ++filled;
    // All 64 cells of the 8 by 8 board must hold a block once it has settled.
    EXPECT_EQ(filled, 64);
    EXPECT_EQ(settled["ui"]["playCount"], "50");
    EXPECT_EQ(settled["queue"].size(), 8u);

    nlohmann::json end = ReadJsonFile(dir.file("a.json"));
    EXPECT_EQ(end["board"]["state"], "None");
    // The cells are listed column by column: index = column * 8 + row, so row 7 of column 0 is 0 *
    // 8 + 7 = 7. Row by row it would be 56.
    const auto& tapped = settled["board"]["cells"][7];  // row 7, column 0
    // The count is checked only when the seed deals a small block here: one tap takes it from 50
    // to 49. On a big block this check is passed over.
    if (!tapped["isBig"].get<bool>()) {
        EXPECT_EQ(end["ui"]["playCount"], "49");
    }

    Result b = run(dir.file("b"), dir.file("b.json"));
    ASSERT_EQ(b.status, 0) << b.output;
    nlohmann::json again = ReadJsonFile(dir.file("b.json"));
    // Only the game's own parts are compared, against the end of the first run, after the tap has
    // settled.
    EXPECT_EQ(again["board"], end["board"]);
    EXPECT_EQ(again["queue"], end["queue"]);
    EXPECT_EQ(again["game"], end["game"]);
}

}  // namespace
