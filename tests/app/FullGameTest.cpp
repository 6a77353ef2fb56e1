// A whole game as a new player plays it, through the scenario driver: the terms
// agreement, the basic tutorial, taps until the plays run out, a continue paid
// by an advertisement, taps until they run out again, the declined second
// continue, the gray-out, the result popup, "Close" and the next game.
//
// The game is random but seeded, so a script replays exactly. The test finds
// the tap after which the plays run out by running the script so far with a
// dump after every tap, then runs the whole script once more and checks where
// it ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/ProgramScript.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"

using namespace program_test;

namespace {

constexpr int kSeed = 7;
class FullGameTest : public ::testing::Test {
  protected:
    TempFolder dir;
    int runs = 0;

    std::string Preamble() const {
        // Pages other than the basic one are cleared, so only the start gate shows pages.
        return std::string(kOtherPagesSeen) + "setting ads.desktop.watched true\n" + kStartGate + "dump " +
               dir.file("start.json") + "\n";
    }

    // Runs `script` in a fresh data folder; returns the final dump.
    nlohmann::json Run(const std::string& script) {
        const std::string name = "run" + std::to_string(++runs);
        std::filesystem::create_directories(dir.file(name));
        { std::ofstream(dir.file(name + ".txt")) << script; }
        ProgramResult r =
            RunProgram("--seed " + std::to_string(kSeed) + " --script '" + dir.file(name + ".txt") +
                       "' --data-dir '" + dir.file(name) + "' --dump '" + dir.file(name + ".json") + "'");
        EXPECT_EQ(r.status, 0) << r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0);
        return ReadJsonFile(dir.file(name + ".json"));
    }

    // Appends taps `from`, `from` + 1, ... with a dump after each and returns the
    // first tap after which the continue offer was open (0 when it never opened).
    int TapsUntilContinue(const std::string& before, int from) {
        std::string script = before;
        for (int i = from; i < from + kMaxTaps; ++i)
            script += Tap(i) + "dump " + dir.file("tap" + std::to_string(i) + ".json") + "\n";
        Run(script);
        for (int i = from; i < from + kMaxTaps; ++i)
            if (HasPopup(ReadJsonFile(dir.file("tap" + std::to_string(i) + ".json")), "Continue")) return i;
        return 0;
    }

    static std::string Taps(int from, int to) {
        std::string s;
        for (int i = from; i <= to; ++i) s += Tap(i);
        return s;
    }
};

TEST_F(FullGameTest, FromTheAgreementToTheNextGame) {
    // The start gate: agreement ticked, both tutorial steps closed, the board filled.
    nlohmann::json started = Run(Preamble());
    ASSERT_EQ(started["scene"], "Game");
    EXPECT_EQ(started["prefs"]["Option_ServicesPolicy"], 1);
    EXPECT_EQ(started["prefs"]["Option_Prefab_Tutorial_Basic"], 1);
    EXPECT_EQ(started["board"]["state"], "None");
    EXPECT_EQ(started["ui"]["playCount"], "50");
    ASSERT_TRUE(started["popups"].empty()) << started["popups"];

    const int first = TapsUntilContinue(Preamble(), 1);
    ASSERT_GT(first, 0) << "the plays never ran out";
    const std::string toSecondHalf = Preamble() + Taps(1, first) +
                                     "wait 1\n"  // the offer finishes opening
                                     "dump " +
                                     dir.file("offer1.json") +
                                     "\n"
                                     "press Ads\n"
                                     "wait 4\n"  // the desktop advertisement runs 3 s, the grant follows
                                     "dump " +
                                     dir.file("continued.json") + "\n";
    const int second = TapsUntilContinue(toSecondHalf, first + 1);
    ASSERT_GT(second, 0) << "the continued plays never ran out";

    nlohmann::json end = Run(toSecondHalf + Taps(first + 1, second) +
                             "wait 1\n"
                             "dump " +
                             dir.file("offer2.json") +
                             "\n"
                             "press Close\n"
                             "wait 3\n"  // the gray-out takes 1.8 s, then the result opens
                             "dump " +
                             dir.file("result.json") +
                             "\n"
                             "press Close\n"
                             "wait 2\n"
                             "until-settled 20\n");

    nlohmann::json offer1 = ReadJsonFile(dir.file("offer1.json"));
    EXPECT_EQ(offer1["game"]["_playCount"], 0);
    EXPECT_TRUE(HasPopup(offer1, "Continue"));

    nlohmann::json continued = ReadJsonFile(dir.file("continued.json"));
    EXPECT_FALSE(HasPopup(continued, "Continue"));
    EXPECT_EQ(continued["game"]["_playCount"], continued["game"]["_continuePlayCount"]);
    EXPECT_EQ(continued["game"]["_accumContinueCount"], 1);

    nlohmann::json result = ReadJsonFile(dir.file("result.json"));
    ASSERT_TRUE(HasPopup(result, "Result")) << result["popups"];
    const int score = result["game"]["_score"];
    EXPECT_GT(score, 0);
    EXPECT_EQ(result["game"]["_highScore"], score) << "the first game's score is the high score";

    // The next game: a fresh scene with a full board, the counters reset, the record kept.
    EXPECT_EQ(end["scene"], "Game");
    EXPECT_TRUE(end["popups"].empty()) << end["popups"];
    EXPECT_EQ(end["board"]["state"], "None");
    EXPECT_EQ(end["game"]["_score"], 0);
    EXPECT_EQ(end["game"]["_playCount"], 50);
    EXPECT_EQ(end["game"]["_accumContinueCount"], 0);
    EXPECT_EQ(end["game"]["_highScore"], score);
    EXPECT_EQ(end["prefs"]["Option_GameCount"], 2);
    EXPECT_EQ(end["prefs"]["Option_HighScore"], std::to_string(score));
}

}  // namespace
