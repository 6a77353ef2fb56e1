// What the game scene makes of the board's events: score, plays, combo and
// score effects, shaking, flying hearts, haptic feedback and the gray-out.
#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/Block.h"
#include "board/BoardClipping.h"
#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "board/Shaking.h"
#include "framework/PopupManager.h"
#include "game/PopupPause.h"
#include "game/PopupResult.h"
#include "tests/game/GameSceneFixture.h"
#include "toolkit/UILabel.h"

namespace {

// Starts each test from a settled game and drives the scene in one of three ways: a tap through
// the touch routing, a direct touch on the board, or a direct call of the scene's BoardDelegate
// with chosen values. Results are read from the counters, the labels and the effect layers. The
// raw pointers belong to the scene loaded in SetUp and must not be used once it has been replaced.
class GameSceneBoardEventTest : public GameSceneFixture {
  protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        SkipTutorial();
        // A fatal failure here keeps the test body from running, so the pointers below are set
        // whenever a test starts.
        ASSERT_TRUE(StartAndSettle());
        scene = Scene();
        data = scene->_inGameData.Get();
        factor = scene->_gameFactor.Get();
        board = Board();
    }
    Shaking* Shaker() const { return board->_boardClipping->shaking(); }
    // A small block tapped as soon as the board takes taps again.
    void TapSmallWhenTaken() {
        ASSERT_TRUE(
            app.StepUntil([this] { return board->boardState() == BoardManager::BoardState::None; }, 600));
        const int index = FindSmallNormalBlock();
        ASSERT_GE(index, 0);
        // Goes straight to the board, past the touch routing that TapCell uses, so nothing lying
        // over the board can catch it.
        board->OnTouchBlock(index);
    }
    // A set piece on the board: a big red block at the bottom left whose group
    // holds two small red blocks of two hearts each, checkerboard elsewhere.
    void ShowHeartGroup(int plays) {
        std::array<CoreCell, BoardCore::kCells> cells{};
        for (int i = 0; i < BoardCore::kCells; ++i) {
            const int r = BoardCore::RowOf(i), c = BoardCore::ColOf(i);
            cells[i].kind = CoreCell::Kind::Normal;
            // Two alternating colours leave no equal neighbours, so the red cells placed next form
            // the only group.
            cells[i].color = (r + c) % 2 == 0 ? CoreCell::Blue : CoreCell::Green;
        }
        // With eight cells to a row, 0, 1, 8 and 9 are the two by two square of the big block, and
        // 16 and 24 stand above its left column.
        for (int i : {0, 1, 8, 9, 16, 24}) cells[i].color = CoreCell::Red;
        cells[16].hearts = 2;
        cells[24].hearts = 2;
        BoardCore value = BoardCore::Arranged(factor->CoreTuningOf(), 7, cells);
        // The number of plays is set in the value's saved form, which is then read back into a
        // value.
        nlohmann::json j = value.ToJson();
        j["counters"]["plays"] = plays;
        std::string error;
        ASSERT_TRUE(BoardCore::FromJson(j, value, error)) << error;
        ASSERT_TRUE(board->ShowValue(value));
        // The value was replaced from outside, so the scene's counters and labels have to be
        // brought in line before a test reads them.
        scene->SyncCounters();
        scene->UpdateUI();
        ASSERT_TRUE(board->core().cell(0).big());
        // Two blocks of two hearts each: tapping the big block must yield 4.
        ASSERT_EQ(board->core().TapHearts(0), 4);
    }
    // Searches direct children only and returns the first match, or null. Destroyed children that
    // are still listed are passed over, so an ended effect does not count as shown.
    GameObject* FxChild(GameObject* layer, const std::string& name) const {
        for (size_t i = 0; i < layer->childCount(); ++i)
            if (GameObject* c = layer->GetChild(i); !c->IsDestroyed() && c->name() == name) return c;
        return nullptr;
    }
    GameScene* scene = nullptr;
    InGameData* data = nullptr;
    GameFactor* factor = nullptr;
    BoardManager* board = nullptr;
};

TEST_F(GameSceneBoardEventTest, TapOnASmallBlockThroughTheTouchRoutingSpendsOnePlay) {
    const int index = FindSmallNormalBlock();
    ASSERT_GE(index, 0);
    // Kept for the comparison of pointers below only. The block may be gone after the tap, so it
    // must not be dereferenced then.
    Block* tapped = board->FindBlock(index);
    TapCell(index);
    EXPECT_EQ(data->_playCount, 49);
    EXPECT_EQ(data->_accumPlayCount, 1);
    EXPECT_EQ(data->_score, 0);
    EXPECT_EQ(GameSceneProbe::Labels()["playCount"], "49");
    EXPECT_EQ(GameSceneProbe::Labels()["level"], "Taps 1 · Lv.1");
    EXPECT_NE(board->FindBlock(index), tapped);  // the tapped block left its cell
    EXPECT_NE(FxChild(scene->_playCountFx.Get(), "Prefab_PlayCountFx"), nullptr);
}

TEST_F(GameSceneBoardEventTest, TapOnABigBlockScoresRaisesTheComboAndStoresTheHighScore) {
    const int index = FindBigNormalBlock();
    ASSERT_GE(index, 0);
    TapCell(index);
    EXPECT_EQ(data->_playCount, 50);  // a group clear costs no play
    EXPECT_EQ(data->_combo, 1);
    EXPECT_GT(data->_score, 0);
    EXPECT_EQ(data->_highScore, data->_score);
    EXPECT_EQ(Global::Instance().GetOption(Global::OPTION::HighScore, "0"), std::to_string(data->_score));
    // The game starts without a high score to beat, so the first score is the high score too and
    // both labels show the same text.
    EXPECT_EQ(GameSceneProbe::Labels()["score"], GameSceneProbe::Labels()["highScore"]);
    EXPECT_EQ(FxChild(scene->_fxRoot.Get(), "Prefab_ComboFx"), nullptr);  // combo 1 shows nothing
    ASSERT_EQ(fakes->haptics->pulses.size(), 1u);
    EXPECT_EQ(static_cast<int>(fakes->haptics->pulses[0]), static_cast<int>(factor->_vibrationNormal));
}

TEST_F(GameSceneBoardEventTest, ScoreGradeAndComboEffectFollowTheTuningValues) {
    const int index = FindBigNormalBlock();
    ASSERT_GE(index, 0);
    // The cases sit on the edges of the grades: a score equal to a limit still has the lower
    // grade, and one point more has the next. The combo effect shows from a combo of 2.
    struct Case {
        int score;
        int combo;
        const char* grade;
        bool comboShown;
    } cases[] = {
        {factor->_scoreNormal, 1, "Normal", false},
        {factor->_scoreNormal + 1, 2, "Good", true},
        {factor->_scoreGood, 3, "Good", true},
        {factor->_scoreGood + 1, 1, "Great", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grade + std::string(" ") + std::to_string(c.score));
        data->_combo = c.combo;
        // Called directly and without hearts, so score and combo can be set freely instead of
        // played for.
        scene->BoardDelegate(index, c.score, nullptr, 0);
        GameObject* fxLayer = scene->_boardFxRoot.Get();
        // The effect just made is the last child of its layer.
        GameObject* fx = fxLayer->GetChild(fxLayer->childCount() - 1);
        ASSERT_EQ(fx->name(), "Prefab_ScoreFx");
        for (const char* g : {"Normal", "Good", "Great"})
            EXPECT_EQ(fx->Find(g)->activeSelf(), std::string(g) == c.grade);
        EXPECT_EQ(fx->Find(std::string(c.grade) + "/CountLabel")->GetComponent<UILabel>()->text(),
                  std::to_string(c.score));
        GameObject* combo = FxChild(scene->_fxRoot.Get(), "Prefab_ComboFx");
        EXPECT_EQ(combo != nullptr, c.comboShown);
        if (combo) {
            EXPECT_EQ(combo->Find("Labels/CountLabel")->GetComponent<UILabel>()->text(),
                      std::to_string(c.combo));
        }
        app.RunSeconds(1.2f);  // effects end and remove themselves
        // Must be gone before the next case, or a combo effect left from this one would be found
        // where none is expected.
        EXPECT_EQ(FxChild(scene->_fxRoot.Get(), "Prefab_ComboFx"), nullptr);
    }
    EXPECT_EQ(FxChild(scene->_boardFxRoot.Get(), "Prefab_ScoreFx"), nullptr);
}

TEST_F(GameSceneBoardEventTest, NoHapticFeedbackWithTheVibrationSwitchOff) {
    PopupPause::SetMenuOn(PopupPause::eMenu::wave, false);
    const int index = FindBigNormalBlock();
    ASSERT_GE(index, 0);
    TapCell(index);
    // Shows that the clear did happen, so the missing pulse comes from the switch and not from a
    // tap that did nothing.
    EXPECT_GT(data->_score, 0);
    EXPECT_TRUE(fakes->haptics->pulses.empty());
}

TEST_F(GameSceneBoardEventTest, PlainTapsShakeTheBoardFromFivePlaysLeftDown) {
    struct Case {
        int before;
        bool shakes;
    } cases[] = {{7, false}, {6, true}, {3, true}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        ASSERT_TRUE(
            app.StepUntil([this] { return board->boardState() == BoardManager::BoardState::None; }, 600));
        // Ends any shaking left from the case before, so what is read after the tap was started by
        // this tap.
        Shaker()->StopShaking();
        SetCounter("plays", c.before);
        TapSmallWhenTaken();
        EXPECT_EQ(data->_playCount, c.before - 1);
        EXPECT_EQ(Shaker()->_shaking, c.shakes);
        if (c.shakes) {
            EXPECT_FLOAT_EQ(Shaker()->_shakeAmount, factor->_boardShakingAmount);
        }
    }
}

TEST_F(GameSceneBoardEventTest, HeartsGiveTheirPlaysAtTheClearAndTheCounterCountsUpAsEachLands) {
    ShowHeartGroup(20);
    const int before = data->_playCount;
    board->OnTouchBlock(0);
    EXPECT_EQ(data->_playCount, before + 4) << "the plays are the player's as the group clears";
    EXPECT_EQ(board->core().counters().plays, before + 4) << "in the value too, and so in its save";
    EXPECT_EQ(GameSceneProbe::Labels()["playCount"], std::to_string(before)) << "the counter waits for them";
    // Flights of 0.6 s leaving at 0, 0.2, 0.4 and 0.6 s land at 0.6, 0.8, 1.0 and 1.2 s.
    std::vector<int> landedAt;
    int seen = before;
    // 90 frames at 60 a second are 1.5 s, which covers the last landing at 1.2 s.
    for (int frame = 1; frame <= 90; ++frame) {
        app.Step();
        const int shown = std::stoi(GameSceneProbe::Labels()["playCount"].get<std::string>());
        // Adds one entry for each play the label went up by, so two hearts landing in one frame
        // would give two entries with the same frame.
        for (; seen < shown; ++seen) landedAt.push_back(frame);
    }
    ASSERT_EQ(landedAt.size(), 4u);
    for (size_t i = 0; i < landedAt.size(); ++i) {
        // At 60 frames a second the first flight of 0.6 s is 36 frames and each 0.2 s between
        // hearts is 12, giving 36, 48, 60 and 72.
        const int expected = 36 + 12 * static_cast<int>(i);
        EXPECT_NEAR(landedAt[i], expected, 1) << "heart " << i;
    }
    EXPECT_EQ(GameSceneProbe::Labels()["playCount"], std::to_string(before + 4));
}

TEST_F(GameSceneBoardEventTest, TheLastPlaySpentWhileHeartsFlyDoesNotEndTheGame) {
    // One play and four hearts: the clear costs nothing and makes it 5, and the small tap then
    // leaves 4.
    ShowHeartGroup(1);
    board->OnTouchBlock(0);
    // A small tap before the hearts land: it spends one of their plays, not the last one.
    TapSmallWhenTaken();
    // The label leaves out the hearts still in flight, so it must be behind the 4 plays the player
    // already has.
    EXPECT_LT(std::stoi(GameSceneProbe::Labels()["playCount"].get<std::string>()), 4) << "hearts still fly";
    EXPECT_EQ(data->_playCount, 4);
    EXPECT_FALSE(scene->IsGrayRunning());
    app.RunSeconds(1.5f);
    EXPECT_EQ(GameSceneProbe::Labels()["playCount"], "4") << "the counter caught up with the plays";
}

TEST_F(GameSceneBoardEventTest, HeartsStartFromTheirBlockNotFromWhereTheyWaited) {
    std::vector<Handle<Block>> hearts;
    Block* heartBlock = board->FindBlock(FindSmallNormalBlock());
    // Hearts are put on an ordinary small block by hand. The clear is reported for a different
    // cell, so a heart starting from the cleared block would show up as a wrong position.
    heartBlock->_blockData._heartCount = 2;
    hearts.emplace_back(heartBlock);
    scene->BoardDelegate(FindBigNormalBlock(), 10, &hearts, 0);
    // The second heart waits 0.2 s off screen, then starts at the heart block.
    GameObject* fxLayer = scene->_fxRoot.Get();
    // Hearts are added in order, so the last child is the second of the two.
    GameObject* second = fxLayer->GetChild(fxLayer->childCount() - 1);
    app.RunSeconds(0.2f);
    // One frame past the wait, so the heart has begun its flight. The tolerances below allow for
    // the little way it has already come.
    app.Step();
    const glm::vec3 start = heartBlock->transform().position();
    const glm::vec3 now = second->transform().position();
    EXPECT_LT(std::abs(now.x - start.x), 40.0f);
    EXPECT_LT(std::abs(now.y - start.y), 60.0f);
}

TEST_F(GameSceneBoardEventTest, LastPlayDarkensTheScreenCatchesTapsAndStartsTheNextGame) {
    const int index = FindSmallNormalBlock();
    ASSERT_GE(index, 0);
    SetCounter("plays", 1);
    TapCell(index);
    EXPECT_EQ(data->_playCount, 0);
    EXPECT_TRUE(scene->IsGrayRunning());
    EXPECT_TRUE(Shaker()->_shaking);
    GameObject* gray = scene->grayObject();
    ASSERT_TRUE(gray->activeSelf());
    scene->SetGray();  // a second gray-out is ignored
    app.RunSeconds(0.3f);
    // The overlay catches taps on the board.
    const int other = FindSmallNormalBlock();
    ASSERT_GE(other, 0);
    TapCell(other);
    // Still 1, from the tap that ended the game: the second tap did not reach the board.
    EXPECT_EQ(data->_accumPlayCount, 1);
    app.RunSeconds(1.6f);
    EXPECT_FALSE(scene->IsGrayRunning());
    EXPECT_NEAR(gray->GetComponent<UISprite>()->color().a, GameScene::kGrayAlpha, 1e-3);
    // The result popup; its "Close" starts the next game: a fresh load of the scene.
    PopupResult* result = PopupManager::Instance()->GetPopupScript<PopupResult>();
    ASSERT_NE(result, nullptr);
    GameObject* close = result->gameObject()->Find("Close");
    ASSERT_NE(close, nullptr);
    // Hands the popup its own button object, as a press on it would.
    result->Message(close);
    // The handle turns null when the old scene is destroyed, which a raw pointer could not show.
    // Waiting for that and for a new scene tells the reload from the scene that was already there.
    Handle<GameScene> old(scene);
    ASSERT_TRUE(app.StepUntil([&] { return !old.Get() && Scene() != nullptr; }, 180));
    app.RunSeconds(0.2f);
    // The first game and the one just started make 2.
    EXPECT_EQ(PopupPause::GameCount(), 2);
}

TEST_F(GameSceneBoardEventTest, ButtonsAreIgnoredUntilTheFirstSettleIsHandled) {
    GameObject* pause = scene->mainUI()->Find("Pause");
    ASSERT_NE(pause, nullptr);
    // Set back by hand to recreate the time before the first settle on a board that has already
    // settled.
    scene->_isFirstEndDrop = false;
    scene->Message(pause);  // ignored
    EXPECT_FALSE(Global::Instance()._gamePause);
    EXPECT_FALSE(PopupManager::Instance()->IsOpenPopup<PopupPause>());
    scene->_isFirstEndDrop = true;
    // The same press with only the flag changed now pauses the game, which shows that the flag was
    // what held it back.
    scene->Message(pause);
    EXPECT_TRUE(Global::Instance()._gamePause);
    EXPECT_TRUE(PopupManager::Instance()->IsOpenPopup<PopupPause>());
}

}  // namespace
