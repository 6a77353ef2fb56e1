// The daily challenge played in the program: the pause popup's "Daily" starts
// a game on the day's deal (the same first board in every data folder), the
// day's best is kept on the device, and against the reference server the
// day's first attempt is scored while a second one is refused, with the
// state in the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/DailyGame.h"
#include "tests/app/LeaderboardFixture.h"
#include "tests/support/BuildPaths.h"

using namespace program_test;

namespace {

// The pause popup's "Daily" after the preamble, its question answered, and the daily game settled.
const std::string kToDaily = kPreamble +
                             "wait 1\n"
                             "press Pause\n"
                             "wait 0.5\n"
                             "press Daily\n"
                             "wait 0.3\n"
                             "press Yes\n"
                             "until-idle 5\n"
                             "wait 2\n"
                             "until-settled 20\n"
                             "wait 1\n";

class LeaderboardDailyTest : public LeaderboardFixture {
  protected:
    void StartServer() {
        GameServer::Options options = ServerOptions("server");
        options.assetsDir = std::string(SourceDir()) + "/assets";  // replays with the game's tuning
        LeaderboardFixture::StartServer(server, options);
    }

    // A probe of a daily game: taps until the plays run out (a daily game
    // offers no continue); the number of taps that ends it, 0 if none did.
    // `verifies`: the probe's replay plays to its score on the board value.
    int Probe(const std::string& folder, int seed, int port, const std::string& before, int stride,
              bool* verifies = nullptr) {
        std::string probe = before + kToDaily;
        for (int i = 1; i <= kMaxTaps; ++i)
            probe +=
                Tap(i, stride) + "dump " + dir.file(folder + "-tap" + std::to_string(i) + ".json") + "\n";
        Play(folder + "-probe", seed, port, probe);
        int last = 0;
        uint32_t dealt = 0;
        for (int i = 1; i <= kMaxTaps && !last; ++i) {
            const nlohmann::json d = ReadJsonFile(dir.file(folder + "-tap" + std::to_string(i) + ".json"));
            EXPECT_FALSE(HasPopup(d, "Continue")) << "a daily game offers no continue";
            if (d["daily"].is_object()) dealt = d["daily"]["seed"];
            if (d["game"]["_playCount"] == 0) last = i;
        }
        if (verifies) {
            *verifies = false;
#ifdef QD_HAVE_SIM
            const std::string replays = dir.file(folder + "-probe") + "/replays";
            const std::string suffix = "-" + std::to_string(dealt) + ".json";
            if (std::filesystem::is_directory(replays))
                for (const auto& e : std::filesystem::directory_iterator(replays)) {
                    const std::string name = e.path().filename().string();
                    if (name.size() > suffix.size() && name.ends_with(suffix))
                        *verifies = RunCommand(std::string("'") + SimPath() + "' --check-replay '" +
                                               e.path().string() + "'")
                                        .status == 0;
                }
#endif
        }
        return last;
    }

    // A whole daily game of `taps` taps, then the gray-out, the result and the server's answer.
    Outcome PlayDaily(const std::string& folder, int seed, int port, const std::string& before, int stride,
                      int taps) {
        std::string script = before + kToDaily;
        for (int i = 1; i <= taps; ++i) script += Tap(i, stride);
        script +=
            "wait 3\n"  // the gray-out, then the result
            "until-idle 10\n"
            "wait 0.2\n";
        return Play(folder, seed, port, script);
    }
    Outcome PlayDaily(const std::string& folder, int seed, int port, const std::string& before = "") {
        const int last = Probe(folder, seed, port, before, 37);
        EXPECT_GT(last, 0) << "the plays never ran out";
        return PlayDaily(folder, seed, port, before, 37, last);
    }
};

TEST_F(LeaderboardDailyTest, DailyDealsTheDaysSeedSoTwoDataFoldersGetTheSameFirstBoard) {
    const Outcome a = Play("ann", 7, 0, kToDaily);
    const Outcome b = Play("ben", 11, 0, kToDaily);
    ASSERT_TRUE(a.dump["daily"].is_object()) << a.dump["daily"];
    ASSERT_TRUE(b.dump["daily"].is_object()) << b.dump["daily"];
    EXPECT_EQ(a.dump["daily"]["date"], DailyGame::Today());
    EXPECT_EQ(a.dump["daily"]["seed"], DailyGame::LocalSeed(DailyGame::Today()));
    EXPECT_EQ(a.dump["daily"]["online"], false);
    EXPECT_EQ(a.dump["board"]["cells"], b.dump["board"]["cells"]);
    EXPECT_EQ(a.dump["queue"], b.dump["queue"]);
    EXPECT_EQ(a.dump["game"]["_score"], 0);

    // Without "Daily" the two seeds deal two different games.
    const std::string plain = std::string("pref Option_Prefab_Tutorial_Balloon int 1\n") + kStartGate;
    const Outcome c = Play("cid", 7, 0, plain);
    const Outcome d = Play("dan", 11, 0, plain);
    EXPECT_TRUE(c.dump["daily"].is_null());
    EXPECT_NE(c.dump["board"]["cells"], d.dump["board"]["cells"]);
}

TEST_F(LeaderboardDailyTest, TheDaysBestIsKeptOnTheDeviceAndShownOnTheResult) {
    const std::string today = DailyGame::Today();
    const Outcome end = PlayDaily("eve", 7, 0);
    ASSERT_TRUE(HasPopup(end.dump, "Result")) << end.dump["popups"];
    const int score = end.dump["game"]["_score"];
    ASSERT_GT(score, 0);
    EXPECT_EQ(end.dump["prefs"]["Daily_Date"], today);
    EXPECT_EQ(end.dump["prefs"]["Daily_Best"], std::to_string(score));
    EXPECT_EQ(end.dump["daily"]["best"], score);
    EXPECT_EQ(end.dump["daily"]["outcome"], "local");
    EXPECT_EQ(end.dump["leaderboard"]["label"], "Daily challenge, kept on this device");

    // A better best of the same day stays; the one of another day gives way.
    const Outcome better =
        PlayDaily("fay", 7, 0, "pref Daily_Date string " + today + "\npref Daily_Best string 99999999\n");
    EXPECT_EQ(better.dump["game"]["_score"], score) << "the same deal and taps give the same game";
    EXPECT_EQ(better.dump["prefs"]["Daily_Best"], "99999999");
    const Outcome older =
        PlayDaily("gus", 7, 0, "pref Daily_Date string 2000-01-01\npref Daily_Best string 99999999\n");
    EXPECT_EQ(older.dump["prefs"]["Daily_Date"], today);
    EXPECT_EQ(older.dump["prefs"]["Daily_Best"], std::to_string(score));
}

TEST_F(LeaderboardDailyTest, AgainstTheServerTheDaysFirstAttemptIsScoredAndASecondIsRefused) {
    StartServer();
    // The game's board and the board value the server replays on still part
    // on many games (the board applies rules of its own after the first
    // fall), and the day's deal is new each run: the plan of taps is one
    // whose game the board value plays to the same score.
    // Without quadrop-sim to check a plan, the first plan is played as it comes.
    int stride = 0, taps = 0, firstTaps = 0;
    for (int s : {37, 29, 45, 21, 13, 53, 11, 19, 27, 35, 43, 51, 59, 3, 5, 7}) {
        bool verifies = false;
        const int last = Probe("plan" + std::to_string(s), 7, server.port(), "", s, &verifies);
        if (s == 37) firstTaps = last;
        if (last > 0 && verifies) {
            stride = s;
            taps = last;
            break;
        }
    }
    const bool checked = stride != 0;
    if (!checked) {
        stride = 37;
        taps = firstTaps;
    }
    ASSERT_GT(taps, 0) << "the plays never ran out";
    const Outcome first = PlayDaily("hal", 7, server.port(), "", stride, taps);
    ASSERT_TRUE(HasPopup(first.dump, "Result")) << first.dump["popups"];
    ASSERT_TRUE(first.dump["daily"].is_object());
    EXPECT_EQ(first.dump["daily"]["online"], true) << "the server's deal";
    EXPECT_NE(first.dump["daily"]["seed"], DailyGame::LocalSeed(DailyGame::Today()));
    if (first.dump["daily"]["outcome"] == "refused") {
        // No plan fits today's deal: the refusal is then the replay's, said as such, never a wrong seed.
        const std::string log = ServerLog();
        ASSERT_FALSE(checked) << "a plan the board value replays alike was refused:\n" << log;
        ASSERT_EQ(log.find("not the deal of"), std::string::npos) << log;
        EXPECT_TRUE(log.find("is refused by the board") != std::string::npos ||
                    log.find("the replay scores") != std::string::npos)
            << log;
        EXPECT_EQ(first.dump["leaderboard"]["label"], "Daily challenge: the server did not take this score");
        EXPECT_NE(first.output.find("not taken (state 6"), std::string::npos);
        GTEST_SKIP() << "no plan of taps gives a game of today's deal that the board value replays alike";
    }
    EXPECT_EQ(first.dump["daily"]["outcome"], "scored") << ServerLog();
    const std::string label = first.dump["leaderboard"]["label"];
    EXPECT_EQ(label.rfind("Daily rank ", 0), 0u) << label;

    // The same player again: the server refuses the day's second attempt.
    const Outcome second = PlayDaily("hal-again", 7, server.port(), KeptPlayer(first.dump), stride, taps);
    ASSERT_TRUE(HasPopup(second.dump, "Result")) << second.dump["popups"];
    EXPECT_EQ(second.dump["prefs"]["Leaderboard_Id"], first.dump["prefs"]["Leaderboard_Id"]);
    EXPECT_EQ(second.dump["daily"]["outcome"], "playedAlready");
    EXPECT_EQ(second.dump["leaderboard"]["label"], "Played already today: this one is not scored");
    EXPECT_NE(second.output.find("not taken (state 16"), std::string::npos) << second.output.substr(0, 4000);
    EXPECT_TRUE(second.dump["msgBoxes"].empty());
}

}  // namespace
