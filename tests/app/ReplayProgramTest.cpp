// Replays of finished games as a user meets them: a game played headless
// leaves a replay in its data folder, `quadrop --headless --replay FILE`
// plays it back through the game scene to the same score, and a file that is
// no replay of this game, or whose actions or score do not fit it, is refused
// with the reason and a non-zero exit.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/FinishedGame.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace {

using json = nlohmann::json;

// The game runs on the board value once its views animate the value's
// results; until then its board applies rules of its own after the first
// fall, so only the game's own replays (headless and in a window) agree.
constexpr bool kGameRunsOnTheBoardValue = true;

constexpr int kSeed = 21;

class ReplayProgramTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = new TempFolder;
        game = new FinishedGame(PlayFinishedGame(*dir, kSeed));
    }
    static void TearDownTestSuite() {
        delete game;
        delete dir;
        game = nullptr;
        dir = nullptr;
    }
    void SetUp() override { ASSERT_FALSE(game->replayFile.empty()) << game->failure; }

    static json Replay() { return ReadJsonFile(game->replayFile); }
    static ProgramResult PlayBack(const std::string& file, const std::string& more = "") {
        return RunProgram("--headless --replay '" + file + "'" + more);
    }

    static TempFolder* dir;
    static FinishedGame* game;
};
TempFolder* ReplayProgramTest::dir = nullptr;
FinishedGame* ReplayProgramTest::game = nullptr;

TEST_F(ReplayProgramTest, AFinishedGameLeavesAReplayThatPlaysBackHeadlessToItsScore) {
    const json replay = Replay();
    ASSERT_TRUE(replay.is_object());
    EXPECT_EQ(replay["format"], "quadrop-replay");
    EXPECT_EQ(replay["seed"], kSeed) << "the first game of --seed is dealt from that seed";
    EXPECT_EQ(replay["score"], game->score);
    EXPECT_GT(game->score, 0);
    // Taps on iced blocks are not taken, and not recorded.
    EXPECT_GT(replay["actions"].size(), 30u);
    EXPECT_LE(replay["actions"].size(), size_t(game->taps));

    const ProgramResult back = PlayBack(game->replayFile);
    EXPECT_EQ(back.status, 0) << back.output.substr(0, 3000);
    EXPECT_NE(back.output.find("replay score " + std::to_string(game->score) + "\n"), std::string::npos)
        << back.output.substr(0, 3000);

#ifdef QD_HAVE_SIM
    // The tuning hash is the one the board value computes for the scene's tuning values.
    const ProgramResult value =
        RunCommand(std::string("'") + SimPath() + "' --check-replay '" + game->replayFile + "'");
    EXPECT_EQ(value.output.find("other tuning values"), std::string::npos) << value.output;
#endif
}

TEST_F(ReplayProgramTest, OnTheBoardValueTheReplayScoresAsTheGame) {
    if (!kGameRunsOnTheBoardValue)
        GTEST_SKIP() << "the game's board still applies its own rules after the first fall; this check "
                        "holds once the game runs on the board value";
#ifndef QD_HAVE_SIM
    GTEST_SKIP() << "quadrop-sim is not built here: nothing plays the replay on the board value";
#else
    const ProgramResult value =
        RunCommand(std::string("'") + SimPath() + "' --check-replay '" + game->replayFile + "'");
    EXPECT_EQ(value.status, 0) << value.output;
    EXPECT_NE(value.output.find("replay score " + std::to_string(game->score) + " "), std::string::npos)
        << value.output;
#endif
}

TEST_F(ReplayProgramTest, AFileThatIsNoReplayOfThisGameOrDoesNotFitItIsRefusedWithTheReason) {
    const json good = Replay();
    ASSERT_TRUE(good.is_object());
    auto edited = [&good](const std::function<void(json&)>& edit) {
        json j = good;
        edit(j);
        return j.dump();
    };
    const size_t half = good["actions"].size() / 2;
    struct Case {
        const char* name;
        std::string text;  // the file's content; empty: no file at all
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"no such file", "", 2, "cannot read the replay"},
        {"not JSON", "{\"format\": \"quadrop-replay\", ", 2, "not a JSON document"},
        {"a saved game", "{\"version\": 1, \"board\": {\"rows\": 8}}", 2,
         "not a replay of this game (not a replay)"},
        {"another version", edited([](json& j) { j["version"] = 2; }), 2, "not a replay of version 1"},
        {"a bad action", edited([](json& j) {
             j["actions"][0] = {0, 64};
         }),
         2, "out of range"},
        {"other tuning", edited([](json& j) { j["tuning"] = "0123456789abcdef"; }), 1, "other tuning values"},
        {"a higher score", edited([&](json& j) { j["score"] = j["score"].get<int>() + 10; }), 1,
         "but its actions score"},
        {"half the actions",
         edited([&](json& j) { j["actions"].erase(j["actions"].begin() + half, j["actions"].end()); }), 1,
         "the replay's actions end before its game does"},
        {"a continue before the plays run out",
         edited([](json& j) { j["actions"].insert(j["actions"].begin(), json::array({2})); }), 1,
         "action 1 (continue): the game offers no continue here"},
        // Actions the game takes that leave plays at the end: each was applied.
        {"a continue after the last tap", edited([](json& j) { j["actions"].push_back(json::array({2})); }),
         1, "end before its game does (10 plays left)"},
        {"heart plus first", edited([](json& j) {
             j["actions"].insert(j["actions"].begin(), json::array({1, 0}));
         }),
         1, "end before its game does (3 plays left)"},
        {"extra plays first", edited([](json& j) {
             j["actions"].insert(j["actions"].begin(), json::array({3, 3}));
         }),
         1, "end before its game does (3 plays left)"},
        {"other extra plays", edited([](json& j) {
             j["actions"].insert(j["actions"].begin(), json::array({3, 7}));
         }),
         1, "not 7"},
    };
    for (const Case& c : cases) {
        const std::string file = dir->file(std::string("case-") + c.name + ".json");
        if (!c.text.empty()) std::ofstream(file, std::ios::trunc) << c.text;
        const ProgramResult r = PlayBack(file);
        EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.output.substr(0, 2000);
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.name << "\n" << r.output.substr(0, 2000);
    }
    // A replay plays in a data folder of its own.
    const ProgramResult mixed = PlayBack(game->replayFile, " --data-dir '" + dir->file("mine") + "'");
    EXPECT_EQ(mixed.status, 2) << mixed.output;
    EXPECT_NE(mixed.output.find("leave out --script, --data-dir and --scene"), std::string::npos)
        << mixed.output;
}

}  // namespace
