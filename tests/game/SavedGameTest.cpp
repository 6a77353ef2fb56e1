// The saved game inside a running game: the board value written at each
// accepted tap (what a crash leaves), on pause, resumed by the next start; a
// damaged, foreign or earlier-format save is dropped with a log line for a new
// game; a finished or reset game leaves none.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "framework/SavedGameStore.h"
#include "game/PopupContinue.h"
#include "game/PopupPause.h"
#include "tests/game/MsgBoxAnswer.h"
#include "tests/game/OfferFixture.h"
#include "tests/support/LogCapture.h"
#include "toolkit/UIButton.h"

namespace {

using json = nlohmann::json;

class SavedGameTest : public OfferFixture {
  protected:
    // After the background write of the last save, if one is under way.
    std::string SavePath() const {
        SavedGameStore::InDataFolder().WaitForWrite();
        return app.dataDir().file(SavedGameStore::kFileName);
    }
    bool SaveExists() const { return std::filesystem::exists(SavePath()); }
    // Without waiting for a background write: what a kill at this moment leaves.
    bool SaveOnDisk() const { return std::filesystem::exists(app.dataDir().file(SavedGameStore::kFileName)); }
    std::string SaveText() const {
        std::ifstream in(SavePath());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    json Saved() const { return json::parse(SaveText(), nullptr, false); }
    void WriteSave(const std::string& text, const std::string& suffix = "") const {
        std::ofstream(SavePath() + suffix, std::ios::trunc) << text;
    }

    // Starts the scene again, as the next start of the program does.
    bool Restart() {
        LoadGame();
        return app.StepUntil(
            [this] { return Scene() && Scene()->IsFirstEndDrop() && GameSceneProbe::IsBoardSettled(); },
            1200);
    }
    // A small block tapped where it is drawn, and the board settled again.
    void TapSmallAndSettle() {
        const int index = FindSmallNormalBlock();
        ASSERT_GE(index, 0);
        TapCell(index);
        ASSERT_TRUE(StepUntilSettled());
        app.Step(2);
    }
    json GameState() const {
        return {{"cells", GameSceneProbe::Cells()},
                {"queue", GameSceneProbe::Queue()},
                {"collector", GameSceneProbe::Collector()},
                {"game", GameSceneProbe::InGame()}};
    }
    void PressPauseThenReset() {
        UIButton* pauseButton = nullptr;
        std::vector<UIButton*> buttons;
        Scene()->mainUI()->GetComponentsInChildren(buttons);
        for (UIButton* b : buttons)
            if (b->gameObject()->name() == "Pause") pauseButton = b;
        ASSERT_NE(pauseButton, nullptr);
        Scene()->Message(pauseButton->gameObject());
        app.Step(2);
        Press(Open<PopupPause>(), "Reset");
        ASSERT_TRUE(AnswerTopBox("Yes"));
    }
};

TEST_F(SavedGameTest, EachTapWritesTheGameAndTheNextStartResumesItIgnoringAnUnfinishedWrite) {
    ASSERT_TRUE(StartAndSettle());
    EXPECT_TRUE(SaveExists()) << "the first fill is saved";
    TapSmallAndSettle();
    // Written at the tap, with no pause or quit: what a crash or kill leaves behind.
    EXPECT_EQ(Saved()["board"]["counters"]["countedTaps"], 1);
    const json before = GameState();
    const int games = PopupPause::GameCount();

    // A write cut short by a crash leaves its temporary file beside the save.
    const std::string good = SaveText();
    WriteSave(good.substr(0, good.size() / 2), SavedGameStore::kTempSuffix);
    LogCapture log;
    ASSERT_TRUE(Restart());
    EXPECT_TRUE(log.Contains("Saved game: resuming the game"));
    EXPECT_EQ(GameState(), before);
    EXPECT_EQ(PopupPause::GameCount(), games) << "a resumed game is no new game";
    EXPECT_TRUE(Scene()->IsFirstEndDrop()) << "its buttons work at once";

    // Going to the background writes the game too, and it is on the disk at once.
    std::filesystem::remove(SavePath());
    app.engine().SetPaused(true);
    EXPECT_TRUE(SaveOnDisk());
    app.engine().SetPaused(false);
}

TEST_F(SavedGameTest, ASaveThatDoesNotCheckOutIsDroppedWithALogLineAndANewGameStarts) {
    ASSERT_TRUE(StartAndSettle());
    TapSmallAndSettle();
    const std::string good = SaveText();
    const json valid = json::parse(good);
    ASSERT_FALSE(valid.is_discarded());

    struct Case {
        const char* name;
        std::function<std::string()> text;
        const char* says;
    };
    auto edited = [&](const std::function<void(json&)>& edit) {
        return [&valid, edit] {
            json j = valid;
            edit(j);
            return j.dump();
        };
    };
    // Impossible boards are made from cells of the valid one (an emptied cell
    // has no time it came onto the board either): a column whose
    // two lowest cells are small blocks and one whose top cell is.
    const json& validCells = valid["board"]["cells"];
    auto small = [&validCells](int row, int col) {
        const json& c = validCells[row + col * 8];  // [kind, colour, ice, hearts, role, anchor]
        return c[0] != 0 && c[4] == 0;
    };
    int stackCol = -1, topCol = -1;
    for (int col = 0; col < 8; ++col) {
        if (small(0, col) && small(1, col)) stackCol = col;
        if (small(7, col)) topCol = col;
    }
    ASSERT_GE(stackCol, 0);
    ASSERT_GE(topCol, 0);
    const json emptyCell = {0, 0, -1, 0, 0, -1};
    const Case cases[] = {
        {"truncated", [&] { return good.substr(0, good.size() * 2 / 3); }, "not a JSON document"},
        {"empty file", [] { return std::string(); }, "not a JSON document"},
        {"earlier release", edited([](json& j) { j["version"] = 1; }), "version 1 is not 2"},
        {"not a save", edited([](json& j) { j.erase("format"); }), "is not 2"},
        {"cells missing", edited([](json& j) { j["board"]["cells"].erase(0); }), "no 64 cells"},
        {"plays below zero", edited([](json& j) { j["board"]["counters"]["plays"] = -3; }), "out of range"},
        {"unknown colour", edited([](json& j) { j["board"]["cells"][0][1] = 9; }), "cell 0 out of range"},
        {"big block off the board", edited([](json& j) {
             j["board"]["cells"][7] = {1, 1, -1, 0, 1, 7};  // row 7: no room for a square above it
         }),
         "past the edge"},
        {"queue outside its pool", edited([](json& j) { j["board"]["generator"]["queue"][0][1] = 9999; }),
         "queue entry outside the pools"},
        {"random state all zero", edited([](json& j) {
             j["board"]["random"] = {0, 0, 0, 0};
         }),
         "the random state is zero"},
        // A board the game never rests on: nothing refills it and nothing can be tapped.
        {"empty board", edited([&emptyCell](json& j) {
             for (json& c : j["board"]["cells"]) c = emptyCell;
             for (json& e : j["board"]["entered"]) e = 0;
         }),
         "the board is empty"},
        {"block over a hole", edited([stackCol, &emptyCell](json& j) {
             j["board"]["cells"][stackCol * 8] = emptyCell;
             j["board"]["entered"][stackCol * 8] = 0;
         }),
         "floats over an empty cell"},
        {"column never refilled", edited([topCol, &emptyCell](json& j) {
             j["board"]["cells"][7 + topCol * 8] = emptyCell;
             j["board"]["entered"][7 + topCol * 8] = 0;
         }),
         "is empty at the top"},
        {"ice past one layer", edited([stackCol](json& j) { j["board"]["cells"][stackCol * 8][2] = 5; }),
         "out of range"},
        {"queue of seven", edited([](json& j) { j["board"]["generator"]["queue"].erase(0); }),
         "the queue is not 8 long"},
        {"more continues used than the game has",
         edited([](json& j) { j["board"]["counters"]["continuesUsed"] = 4; }), "a counter out of range"},
        {"taps counted up to the last int",
         edited([](json& j) { j["board"]["counters"]["countedTaps"] = 2147483647; }), "out of range"},
        {"no high score", edited([](json& j) { j["scores"].erase("highScore"); }), "highScore"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSave(c.text());
        LogCapture log;
        ASSERT_TRUE(Restart());
        bool said = false;
        for (const auto& line : log.lines)
            said |= line.level == LogLevel::Warning && line.text.find("Saved game:") != std::string::npos &&
                    line.text.find(c.says) != std::string::npos &&
                    line.text.find("a new game starts") != std::string::npos;
        EXPECT_TRUE(said) << "no warning saying \"" << c.says << "\"";
        EXPECT_FALSE(log.Contains("resuming"));
        EXPECT_EQ(Data()->_accumPlayCount, 0);
        EXPECT_EQ(Data()->_playCount, Factor()->_playCount);
        // The new game's deal has replaced the damaged file.
        EXPECT_EQ(Saved()["board"]["counters"]["countedTaps"], 0);
    }
}

TEST_F(SavedGameTest, ASaveAtTheTopOfItsCountersPlaysOnWithoutWrappingRound) {
    ASSERT_TRUE(StartAndSettle());
    TapSmallAndSettle();
    json j = Saved();
    json& c = j["board"]["counters"];
    c["score"] = INT_MAX - 1;
    j["scores"]["highScore"] = INT_MAX - 1;
    c["combo"] = INT_MAX;
    c["countedTaps"] = 100000000;  // the most taps a save may have counted
    WriteSave(j.dump());
    LogCapture log;
    ASSERT_TRUE(Restart());
    ASSERT_TRUE(log.Contains("Saved game: resuming the game"));

    // A scoring tap raises the combo and the score past the ends of an int.
    const int big = FindBigNormalBlock();
    ASSERT_GE(big, 0);
    TapCell(big);
    ASSERT_TRUE(StepUntilSettled());
    app.Step(2);
    EXPECT_EQ(Data()->_combo, INT_MAX);
    EXPECT_EQ(Data()->_score, INT_MAX);
    TapSmallAndSettle();
    EXPECT_EQ(Data()->_combo, 0);
    EXPECT_EQ(Data()->_accumPlayCount, 100000000) << "taps counted stop where a save is read back";
    EXPECT_EQ(Data()->_score, INT_MAX);
    // What the game writes of it is a save the next start resumes.
    LogCapture again;
    ASSERT_TRUE(Restart());
    EXPECT_TRUE(again.Contains("Saved game: resuming the game"));
    EXPECT_EQ(Data()->_score, INT_MAX);
}

TEST_F(SavedGameTest, AFinishedGameLeavesNoSaveAndResetReplacesIt) {
    SetReady(kRewarded, false);  // no continue: the last play ends the game
    ASSERT_TRUE(StartAndSettle());
    SetCounter("plays", 1);
    TapSmallAndSettle();
    EXPECT_TRUE(Scene()->IsGrayRunning());
    EXPECT_FALSE(SaveExists());
    app.engine().SetPaused(true);  // nothing brings it back: not a pause, not the result popup
    app.engine().SetPaused(false);
    app.RunSeconds(3.0f);
    EXPECT_FALSE(SaveExists());

    // The next start is a new game; its reset drops the save for the game after it.
    ASSERT_TRUE(Restart());
    EXPECT_EQ(Data()->_accumPlayCount, 0);
    TapSmallAndSettle();
    EXPECT_EQ(Saved()["board"]["counters"]["countedTaps"], 1);
    PressPauseThenReset();
    app.RunSeconds(PopupPause::kResetDelay + 0.1f);  // the reset waits behind an interstitial
    EXPECT_FALSE(SaveExists());
    app.engine().SetPaused(true);  // the old game, still fading out, is not saved again
    app.engine().SetPaused(false);
    EXPECT_FALSE(SaveExists());
    ASSERT_TRUE(app.StepUntil(
        [this] {
            return Scene() && Scene()->IsFirstEndDrop() && GameSceneProbe::IsBoardSettled() && SaveExists();
        },
        1200));
    EXPECT_EQ(Data()->_accumPlayCount, 0);
    EXPECT_EQ(Saved()["board"]["counters"]["countedTaps"], 0);
}

TEST_F(SavedGameTest, AResumedGameTakesTheHigherOfTheStoredAndTheSavedHighScore) {
    ASSERT_TRUE(StartAndSettle());
    TapSmallAndSettle();
    ASSERT_EQ(Saved()["scores"]["highScore"], 0);
    // The stored high score rose after the save was written, as when the
    // program quits one frame after a scoring tap.
    Global::Instance().SetOption(Global::OPTION::HighScore, "5000");
    ASSERT_TRUE(Restart());
    EXPECT_EQ(Data()->_highScore, 5000) << "shown and beaten as the stored one";
    // Items unlock by it: HeartPlus at 5,000 (with one in stock).
    PopupPause::AddItemCount(PopupPause::eItem::HeartPlus, 3, 1);
    EXPECT_TRUE(Scene()->CanUseItem(PopupPause::eItem::HeartPlus));
}

TEST_F(SavedGameTest, ResetDropsTheSaveAtThePressNotAfterTheAdvertisement) {
    ASSERT_TRUE(StartAndSettle());
    TapSmallAndSettle();
    ASSERT_TRUE(SaveExists());
    PressPauseThenReset();
    EXPECT_FALSE(SaveExists()) << "a quit within the advertisement must not resume the reset game";
    app.engine().SetPaused(true);  // going to the background saves nothing either
    app.engine().SetPaused(false);
    EXPECT_FALSE(SaveExists());
}

TEST_F(SavedGameTest, AQuitRightAfterATapResumesTheGameAfterThatTap) {
    ASSERT_TRUE(StartAndSettle());
    // A scoring tap where the board has one, then a small one, each followed by a
    // "kill" one frame later: what is on the disk then is what the next start plays.
    for (bool big : {true, false}) {
        const int index = big ? FindBigNormalBlock() : FindSmallNormalBlock();
        if (index < 0) continue;
        TapCell(index);
        app.Step(1);  // blocks are still falling
        ASSERT_FALSE(GameSceneProbe::IsBoardSettled());
        const int score = Data()->_score, taps = Data()->_accumPlayCount, plays = Data()->_playCount;
        const json onDisk = Saved();
        EXPECT_EQ(onDisk["board"]["counters"]["countedTaps"], taps) << "the value after the tap";
        EXPECT_EQ(onDisk["board"]["counters"]["score"], score);
        ASSERT_TRUE(Restart());
        EXPECT_EQ(Data()->_accumPlayCount, taps) << (big ? "big" : "small") << ": resumed after the tap";
        EXPECT_EQ(Data()->_score, score) << (big ? "big" : "small");
        EXPECT_EQ(Data()->_playCount, plays) << "hearts' plays are in the value from the clear";
        EXPECT_EQ(Saved()["board"], onDisk["board"]) << "the resumed game is the saved value";
    }
}

TEST_F(SavedGameTest, AGameSavedAsItsLastPlayWentOffersTheContinueAgain) {
    SetReady(kRewarded, true);
    ASSERT_TRUE(StartAndSettle());
    SetCounter("plays", 1);
    TapSmallAndSettle();
    ASSERT_NE(Open<PopupContinue>(), nullptr);
    EXPECT_EQ(Saved()["board"]["counters"]["plays"], 0);

    ASSERT_TRUE(Restart());
    EXPECT_EQ(Data()->_playCount, 0);
    EXPECT_NE(Open<PopupContinue>(), nullptr);
}

}  // namespace
