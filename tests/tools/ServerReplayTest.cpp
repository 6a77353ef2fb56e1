// Scores the server has replayed: a submission carries its game's replay,
// the server plays it again with its own tuning values and stores the score
// that game reaches; replays that do not hold up are refused with a state
// the client logs, and the work one replay may cost is bounded.
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ReplayFixture.h"
#include "board/core/BoardCore.h"

namespace {

using namespace server_test;

// The replay is recorded with the default tuning values, which the server also uses here. The step
// count makes sure that a game of some length is replayed, not just a few taps.
TEST_F(ReplayServerTest, AReplayedGameIsAcceptedAndTheScoreItReachesIsStored) {
    Start();
    const Player p = Register();
    const Replay game = GreedyReplay(CoreTuning{}, ScoringSeed(1234));
    ASSERT_GT(game.score, 0);
    ASSERT_GT(game.steps.size(), 20u);
    auto ack = Call("LeaderboardSubmit", SignedReplay(p, game));
    ASSERT_TRUE(ack);
    EXPECT_EQ((*ack)["_result"], 1);
    EXPECT_EQ((*ack)["_bestScore"], game.score);
    EXPECT_EQ((*ack)["_rank"], 1);
}

TEST_F(ReplayServerTest, ReplaysThatDoNotHoldUpAreRefusedAndLeaveTheBestAlone) {
    // The cap sits between the two games made below: 90 steps pass, 101 steps are one too many.
    options.maxReplaySteps = 100;
    Start();
    const Player p = Register();
    // One seed serves both games, so it has to give a board that can be played for at least 101
    // steps. Zero is treated as no seed found.
    const uint32_t seed = ScoringSeed(99, 101);
    ASSERT_NE(seed, 0u);
    const Replay game = GreedyReplay(CoreTuning{}, seed, 90);
    ASSERT_EQ(game.steps.size(), 90u) << "a game a little under the cap";
    // This submission sets the best score that the refused ones must leave alone. It also shows
    // that the unedited game passes, so each refusal comes from the edit.
    auto honest = Call("LeaderboardSubmit", SignedReplay(p, game));
    ASSERT_TRUE(honest);
    ASSERT_EQ((*honest)["_result"], 1);

    // Edits a copy, so every case starts from the same honest game. Signing comes after the edit,
    // which keeps the signature valid: the refusal has to come from the replay itself.
    auto changed = [&](const std::function<void(Replay&)>& edit) {
        Replay r = game;
        edit(r);
        return r;
    };
    CoreTuning generous;
    generous.scoreBigBlock = 1000;
    struct Case {
        const char* what;
        nlohmann::json record;
        // The state tells the kinds of refusal apart: 6 when the replayed game breaks a rule or
        // reaches another score, 11 for unknown tuning values, 0 when the replay is too long,
        // malformed or absent.
        int state;
    };
    // A tap on a cell under a big block's anchor: the board refuses it.
    BoardCore start(CoreTuning{}, game.seed);
    // The search uses a fresh board dealt from the same seed and takes the first cell that refuses
    // a tap. It holds for the opening deal only, which is why the tap is inserted before all other
    // steps.
    int covered = -1;
    for (int i = 0; i < BoardCore::kCells && covered < 0; ++i)
        if (!start.CanTap(i)) covered = i;
    ASSERT_GE(covered, 0) << "the first deal has a cell no tap reaches";
    Replay longer = GreedyReplay(CoreTuning{}, seed, 101);
    ASSERT_EQ(longer.steps.size(), 101u);
    const std::vector<Case> cases = {
        {"the score raised in the record and the replay",
         SignedReplay(p, changed([](Replay& r) { r.score += 1000; })), 6},
        {"a claimed score other than the replay's", SignedReplay(p, game.ToJson(), game.score + 1), 6},
        {"tuning values the server does not know",
         SignedReplay(p, changed([&](Replay& r) { r.tuning = generous.Hash(); })), 11},
        {"a step the board refuses",
         SignedReplay(p, changed([&](Replay& r) {
                          r.steps.insert(r.steps.begin(), {Replay::Action::Tap, covered});
                      })),
         6},
        {"plays the game never grants",
         SignedReplay(p, changed([](Replay& r) {
                          // The play count of 1000 comes first, before any real move, so the
                          // server must refuse it by its amount.
                          r.steps.insert(r.steps.begin(), {Replay::Action::Plays, 1000});
                      })),
         6},
        {"the special chance taken twice",
         SignedReplay(p, changed([](Replay& r) {
                          // Inserts two equal steps at the start. Each grants the amount the
                          // special chance allows, so it is the repetition that breaks the rule.
                          r.steps.insert(r.steps.begin(), 2,
                                         {Replay::Action::Plays, CoreTuning{}.specialChancePlayCount});
                      })),
         6},
        {"more steps than the cap", SignedReplay(p, longer), 0},
        {"a replay that is not one", SignedReplay(p, nlohmann::json{{"format", "chess"}}, game.score), 0},
        {"a replay whose actions are not a list",
         SignedReplay(
             p,
             [&] {
                 // The format and all other fields stay valid; only the type of the action list is
                 // wrong, and the server must answer instead of failing on it.
                 nlohmann::json j = game.ToJson();
                 j["actions"] = "tap tap tap";
                 return j;
             }(),
             game.score),
         0},
        {"no replay at all", Signed(p, game.score), 0},
    };
    for (const Case& c : cases) {
        auto ack = Call("LeaderboardSubmit", c.record);
        ASSERT_TRUE(ack) << c.what;
        EXPECT_EQ((*ack)["_result"], c.state) << c.what;
        EXPECT_FALSE(ack->contains("_rank")) << c.what;
    }
    // The best is still the replayed game's.
    auto after = Call("LeaderboardSubmit", SignedReplay(p, GreedyReplay(CoreTuning{}, 5, 3)));
    // A three-step game is accepted as a submission of its own, yet the best stays at the longer
    // game's score.
    ASSERT_TRUE(after);
    EXPECT_EQ((*after)["_result"], 1);
    EXPECT_EQ((*after)["_bestScore"], game.score);
}

TEST_F(ReplayServerTest, AReplayOverItsTimeBudgetIsRefused) {
    // One microsecond is too short for a whole game, so a replay that would otherwise be accepted
    // is refused with state 0, like one with too many steps.
    options.replayBudgetMicroseconds = 1;
    Start();
    const Player p = Register();
    auto ack = Call("LeaderboardSubmit", SignedReplay(p, GreedyReplay(CoreTuning{}, 7)));
    ASSERT_TRUE(ack);
    EXPECT_EQ((*ack)["_result"], 0);
    EXPECT_FALSE(ack->contains("_rank"));
}

// Dropping the requirement allows a record without a replay; it does not switch off the check of a
// replay that is sent.
TEST_F(ReplayServerTest, WithReplaysNotRequiredABareScoreIsTakenButAReplayIsStillChecked) {
    options.requireReplay = false;
    Start();
    const Player p = Register();
    auto bare = Call("LeaderboardSubmit", Signed(p, 700));
    ASSERT_TRUE(bare);
    EXPECT_EQ((*bare)["_result"], 1);
    Replay game = GreedyReplay(CoreTuning{}, 3);
    // The steps are unchanged, so the server's own game ends one point below the claim and the
    // record gets state 6.
    game.score += 1;
    auto forged = Call("LeaderboardSubmit", SignedReplay(p, game));
    ASSERT_TRUE(forged);
    EXPECT_EQ((*forged)["_result"], 6);
}

TEST_F(ReplayServerTest, ATuningFileNamesTheValuesReplaysArePlayedWith) {
    // The server's copy of the Game scene with one value changed: only replays of that tuning count.
    CoreTuning generous;
    generous.scoreBigBlock = 1000;
    const std::string file = dir.file("Game.scene.xml");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before Start reads it.
    std::ofstream(file)
        << "<Scene><Object><Component type=\"GameFactor\" _scoreBigBlock=\"1000\"/></Object></Scene>";
    options.tuningFiles = {file};
    Start();
    const Player p = Register();
    // The file replaces the default values instead of adding to them: a game played with the
    // defaults is now refused for its tuning.
    auto ours = Call("LeaderboardSubmit", SignedReplay(p, GreedyReplay(CoreTuning{}, ScoringSeed(8))));
    ASSERT_TRUE(ours);
    EXPECT_EQ((*ours)["_result"], 11);
    // The file names one value, and this game uses the defaults apart from that same value. Its
    // acceptance shows that values absent from the file keep their defaults.
    const Replay theirs = GreedyReplay(generous, ScoringSeed(8));
    auto ack = Call("LeaderboardSubmit", SignedReplay(p, theirs));
    ASSERT_TRUE(ack);
    EXPECT_EQ((*ack)["_result"], 1);
    EXPECT_EQ((*ack)["_bestScore"], theirs.score);
}

TEST_F(ReplayServerTest, AServerWithAnUnreadableTuningFileDoesNotStart) {
    const std::string file = dir.file("Broken.scene.xml");
    std::ofstream(file)
        << "<Scene><Object><Component type=\"GameFactor\" _playCount=\"fifty\"/></Object></Scene>";
    std::string log;
    // Set before Start, because the reason for the refusal is logged while the server is starting.
    server.SetLogSink([&log](const std::string& line) { log += line + "\n"; });
    // Two ways to fail: a value that is not a number, and a file that does not exist. The log
    // check below covers the first.
    for (const std::string& f : {file, dir.file("missing.xml")}) {
        options.tuningFiles = {f};
        EXPECT_FALSE(server.Start(options)) << f;
    }
    EXPECT_NE(log.find("_playCount is not a number"), std::string::npos) << log;
}

}  // namespace
