// The replay record of a game in the running game scene: the seed it is dealt
// from, each accepted action, the record kept across a resume through the
// saved game (an older save without one resumes without a replay, saying so),
// and the replay file a finished game leaves in the data folder (the newest 50 kept).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "board/InGameData.h"
#include "board/core/Replay.h"
#include "engine/DurableFileWriter.h"
#include "engine/Random.h"
#include "framework/SavedGameStore.h"
#include "game/GameReplayRecorder.h"
#include "tests/game/OfferFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using json = nlohmann::json;
using Action = Replay::Action;

// Runs whole games through the scene and compares three views of the same record: the recorder's
// snapshot, the "replay" part of the saved game on disk, and the replay file. Tests change the
// save between two loads to choose what the next game resumes from.
class GameReplayTest : public OfferFixture {
  protected:
    static std::string Lines(const LogCapture& log) {
        std::string all;
        for (const auto& line : log.lines) all += line.text + "\n";
        return all;
    }
    // Waits for the pending write first, so the file read is the latest save. Parsing runs with
    // exceptions off: a missing or malformed file gives a discarded value instead of a throw.
    json Saved() const {
        SavedGameStore::InDataFolder().WaitForWrite();
        std::ifstream in(app.dataDir().file(SavedGameStore::kFileName));
        return json::parse(in, nullptr, false);
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and a
    // following Restart reads it whole.
    void WriteSave(const json& j) const {
        std::ofstream(app.dataDir().file(SavedGameStore::kFileName), std::ios::trunc) << j.dump();
    }
    // Scene() is tested before use because it can be null while the scene loads. Returns false if
    // the new game has not settled within the step limit.
    bool Restart() {
        LoadGame();
        return app.StepUntil(
            [this] { return Scene() && Scene()->IsFirstEndDrop() && GameSceneProbe::IsBoardSettled(); },
            1200);
    }
    void TapSmallAndSettle() {
        const int index = FindSmallNormalBlock();
        ASSERT_GE(index, 0);
        TapCell(index);
        ASSERT_TRUE(StepUntilSettled());
        app.Step(2);
    }
    const GameReplayRecorder& Recorder() const { return Scene()->replayRecorder(); }
    // Dereferences the snapshot, so the recorder must have one: check recording() first where a
    // resume may have left it off. The copy returned stays valid across a Restart.
    Replay Record() const { return *Recorder().Snapshot(0); }
};

TEST_F(GameReplayTest, TheFirstGameOfAForcedSeedIsDealtFromItAndEachTakenTapIsRecorded) {
    ASSERT_TRUE(StartAndSettle());
    ASSERT_TRUE(Recorder().recording());
    EXPECT_EQ(Recorder().seed(), 12345u) << "the fixture's forced seed, not drawn from since";
    // The record carries a hash of the tuning values, which must match the one worked out from the
    // scene's own factor.
    EXPECT_EQ(Record().tuning, GameReplayRecorder::TuningOf(*Scene()->_gameFactor).Hash());
    EXPECT_TRUE(Record().steps.empty()) << "the first fill is no action";

    // Looked up before the helper runs its own search. The board does not change in between, so
    // both find the same cell.
    const int first = FindSmallNormalBlock();
    TapSmallAndSettle();
    ASSERT_EQ(Record().steps.size(), 1u);
    EXPECT_EQ(Record().steps[0], (Replay::Step{Action::Tap, first}));
    // A tap while the board is still falling is not taken, and not recorded.
    const int second = FindSmallNormalBlock();
    TapCell(second);
    TapCell(FindSmallNormalBlock());
    ASSERT_TRUE(StepUntilSettled());
    // The first tap and the second make 2; had the refused tap been recorded too, it would be 3.
    EXPECT_EQ(Record().steps.size(), 2u);
    EXPECT_EQ(Record().steps[1], (Replay::Step{Action::Tap, second}));
}

TEST_F(GameReplayTest, ItemsContinuesAndChancesAreRecordedAsTheBoardValueNamesThem) {
    ASSERT_TRUE(StartAndSettle());
    InGameData* data = Data();
    ASSERT_NE(data, nullptr);
    struct Case {
        const char* what;
        std::function<void()> act;
        // The step the action must append: the kind of action and its value, which for the items
        // is 0 to 3.
        Replay::Step step;
    };
    const Case cases[] = {
        {"heart plus", [this] { Scene()->ItemHeartPlusGame(); }, {Action::Item, 0}},
        {"break lock", [this] { Scene()->ItemBreakLockGame(); }, {Action::Item, 1}},
        {"make big block", [this] { Scene()->ItemMakeBigBlockGame(); }, {Action::Item, 2}},
        {"refresh", [this] { Scene()->ItemRefreshGame(); }, {Action::Item, 3}},
        {"special chance",
         [this] { Scene()->SpecialChanceGame(); },
         {Action::Plays, data->_specialChancePlayCount}},
        {"continue",
         [this] {
             // The continue is taken with no plays left, as when a game has run out of them.
             SetCounter("plays", 0);
             Scene()->ContinueGame();
         },
         {Action::Continue, 0}},
    };
    for (const Case& c : cases) {
        // Counted before acting, because a step may be recorded at once or only when the item's
        // effect has ended.
        const size_t before = Record().steps.size();
        c.act();
        // Effects that end in the board's part of the item play out first.
        ASSERT_TRUE(app.StepUntil(
            [&] { return Record().steps.size() > before && GameSceneProbe::IsBoardSettled(); }, 1200))
            << c.what;
        // The wait above ends on any growth of the record, so this is what catches an action
        // recorded twice.
        EXPECT_EQ(Record().steps.size(), before + 1) << c.what;
        EXPECT_EQ(Record().steps.back(), c.step) << c.what;
    }
}

TEST_F(GameReplayTest, TheRecordTravelsWithTheSavedGameAndAnOlderSaveResumesWithoutOne) {
    ASSERT_TRUE(StartAndSettle());
    TapSmallAndSettle();
    TapSmallAndSettle();
    const Replay before = Record();
    ASSERT_EQ(before.steps.size(), 2u);
    const json saved = Saved();
    ASSERT_TRUE(saved.contains("replay")) << saved.dump().substr(0, 300);
    EXPECT_EQ(saved["replay"]["seed"], before.seed);
    EXPECT_EQ(saved["replay"]["actions"].size(), 2u);

    ASSERT_TRUE(Restart());
    ASSERT_TRUE(Recorder().recording());
    EXPECT_EQ(Record().seed, before.seed);
    EXPECT_EQ(Record().steps, before.steps);
    TapSmallAndSettle();
    EXPECT_EQ(Record().steps.size(), 3u) << "the resumed game records on";

    // A save an earlier version wrote has no record: the game resumes all the same.
    json old = Saved();
    const int score = old["board"]["counters"]["score"];
    // Only the record is removed. The board and its counters stay, so the save can still be
    // resumed.
    old.erase("replay");
    WriteSave(old);
    {
        // The inner scope ends this capture before the next one begins, so each sees the messages
        // of its own restart.
        LogCapture log;
        ASSERT_TRUE(Restart());
        EXPECT_TRUE(log.Contains("Saved game: resuming the game")) << Lines(log);
        EXPECT_TRUE(log.Contains("carries no replay")) << Lines(log);
    }
    EXPECT_EQ(Data()->_score, score);
    EXPECT_FALSE(Recorder().recording());
    EXPECT_FALSE(Saved().contains("replay")) << "nor does it save one";

    // A damaged record is a damaged save: it is dropped and a new game starts, recorded.
    json damaged = old;
    // Built on the save that has just resumed without a record, so the bad record alone is what
    // gets it refused. The seed of -3 does not fit the unsigned seed.
    damaged["replay"] = {{"format", "quadrop-replay"}, {"version", 1}, {"seed", -3}};
    WriteSave(damaged);
    LogCapture log;
    ASSERT_TRUE(Restart());
    EXPECT_TRUE(log.Contains("replay: no seed")) << Lines(log);
    EXPECT_EQ(Data()->_score, 0);
    // Tells a new game from a resumed one without a record, where the recorder stays off.
    EXPECT_TRUE(Recorder().recording());
}

TEST_F(GameReplayTest, AFinishedGameLeavesItsReplayInTheDataFolder) {
    ASSERT_TRUE(StartAndSettle());
    TapSmallAndSettle();
    EXPECT_EQ(Scene()->LastReplay(), nullptr) << "none while the game runs";
    SetReady(kRewarded, false);  // no continue: the last play ends the game
    SpendLastPlay();
    ASSERT_TRUE(app.StepUntil([this] { return Scene()->LastReplay() != nullptr; }, 600));
    const Replay& last = *Scene()->LastReplay();
    EXPECT_EQ(last.score, Data()->_score);
    EXPECT_EQ(last.steps.size(), 2u) << "both taps the board value took, the last play's too";

    // The file is written through the engine's writer, so the folder is listed only after its
    // pending writes are done.
    app.engine().fileWriter().WaitAll();
    const std::string folder = app.dataDir().file(GameReplayRecorder::kFolder);
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder)) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    std::ifstream in(files[0]);
    Replay back;
    std::string error;
    ASSERT_TRUE(Replay::FromJson(json::parse(in, nullptr, false), back, error)) << error;
    // Seed, steps and score must come back from the file equal to those the scene holds.
    EXPECT_EQ(back.seed, last.seed);
    EXPECT_EQ(back.steps, last.steps);
    EXPECT_EQ(back.score, last.score);
}

TEST(GameReplayRecorderTest, ASeedIsTheForcedOneOnlyWhileNothingHasBeenDrawn) {
    RandomGenerator forced;
    forced.Force(99);
    EXPECT_EQ(GameReplayRecorder::ChooseSeed(forced, 99u), 99u);
    forced.NextU32();
    // A twin brought to the same state, forced to 99 and drawn from once. It gives the expected
    // second number without moving the generator under test.
    RandomGenerator same;
    same.Force(99);
    same.NextU32();
    EXPECT_EQ(GameReplayRecorder::ChooseSeed(forced, 99u), same.NextU32())
        << "then the generator's next number";
    RandomGenerator free(99);
    // With no forced seed the result is the first number drawn, not the 99 the generator was built
    // with.
    EXPECT_EQ(GameReplayRecorder::ChooseSeed(free, std::nullopt), RandomGenerator(99).NextU32());
}

TEST(GameReplayRecorderTest, TheNewestFiftyReplaysAreKeptAndOtherFilesLeftAlone) {
    TempFolder dir;
    const std::string folder = dir.file(GameReplayRecorder::kFolder);
    std::filesystem::create_directories(folder);
    { std::ofstream(folder + "/notes.json") << "{}"; }
    Replay r;
    r.tuning = "0123456789abcdef";
    // In milliseconds; the loop adds 1000 for each replay, so the names are one second apart.
    const int64_t start = 1798761600000;  // 2027-01-01 00:00:00 UTC
    for (int i = 0; i < 55; ++i) {
        r.seed = static_cast<uint32_t>(i);
        ASSERT_FALSE(GameReplayRecorder::Write(r, dir.path(), start + i * 1000).empty());
    }
    // 61000 ms after the start is 00:01:01, followed by the seed 7.
    EXPECT_EQ(GameReplayRecorder::FileName(start + 61000, 7), "20270101T000101Z-7.json");
    int kept = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        kept += e.path().filename() != "notes.json";
    EXPECT_EQ(kept, 50);
    EXPECT_TRUE(std::filesystem::exists(folder + "/notes.json"));
    // Of the replays 0 to 54, the newest 50 are 5 to 54. Checking 4 and 5 pins the edge between
    // removed and kept.
    EXPECT_FALSE(std::filesystem::exists(folder + "/20270101T000004Z-4.json")) << "the oldest go";
    EXPECT_TRUE(std::filesystem::exists(folder + "/20270101T000005Z-5.json"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/20270101T000054Z-54.json"));
}

}  // namespace
