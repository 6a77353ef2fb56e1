// The program as a user starts it: options, answers, exit codes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

struct Result {
    int status;
    std::string output;
};

Result RunProgram(const std::string& args) {
    std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + QD_APP_PATH + "' " + args + " 2>&1";
    Result r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

TEST(ProgramTest, AnswersVersionAndHelp) {
    Result v = RunProgram("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.output, "Quadrop 1.0.0\n");
    Result h = RunProgram("--help");
    EXPECT_EQ(h.status, 0);
    EXPECT_NE(h.output.find("--headless"), std::string::npos);
}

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
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << ": " << r.output;
    }
}

TEST(ProgramTest, HeadlessRunUsesTheGivenDataFolder) {
    TempFolder dir;
    Result r = RunProgram("--headless --frames 3 --data-dir '" + dir.path() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir.file("prefs.db")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("quadrop.log")));
}

TEST(ProgramTest, DataFolderComesFromTheEnvironment) {
    TempFolder dir;
    std::string cmd = "QUADROP_DATA_DIR='" + dir.path() + "' SDL_VIDEODRIVER=dummy '" + QD_APP_PATH +
                      "' --headless --frames 1 >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.file("prefs.db")));
}

}  // namespace
