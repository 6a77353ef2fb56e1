/*
 * Follows one game scene from loading to a settled board and checks what exists at each moment.
 * Interface, board and the handled settle arrive in that order, each after its own delay. Every
 * check relies on the engine time stepped before it, so they can't be reordered.
 */
#include <gtest/gtest.h>

#include "board/Block.h"
#include "board/InGameData.h"
#include "game/PopupPause.h"
#include "tests/game/GameSceneFixture.h"

namespace {

class GameSceneFlowTest : public GameSceneFixture {};

TEST_F(GameSceneFlowTest, SceneStartBuildsTheInterfaceThenTheBoardFillsAndSettles) {
    SkipTutorial();
    LoadGame();
    GameScene* scene = Scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->mainUI(), nullptr);  // the start waits 0.1 s
    app.RunSeconds(0.2f);
    ASSERT_NE(scene->mainUI(), nullptr);
    EXPECT_EQ(scene->boardManager(), nullptr);  // the board waits for _initBoardDelayTime
    EXPECT_EQ(GameSceneProbe::Labels()["playCount"], "50");
    EXPECT_EQ(GameSceneProbe::Labels()["level"], "Taps 0 · Lv.1");
    EXPECT_EQ(GameSceneProbe::Labels()["multiplier"], "1.0");
    // The fixture reloads the options over a fresh data folder, so this one count comes from the
    // scene's own start.
    EXPECT_EQ(PopupPause::GameCount(), 1);

    ASSERT_TRUE(app.StepUntil([&] { return scene->boardManager() != nullptr; }, 120));
    EXPECT_TRUE(Global::Instance()._isStartedGame);
    BoardManager* board = Board();
    EXPECT_EQ(board->blockCount(), 64);
    // The first landing reports the first settle; the scene handles it _firstEndDropDelayTime later.
    ASSERT_TRUE(app.StepUntil([&] { return !board->_isFirstEndDrop; }, 240));
    EXPECT_FALSE(scene->IsFirstEndDrop());
    // Still off at 0.9 s and on at 1.1 s, which brackets the delay.
    app.RunSeconds(0.9f);
    EXPECT_FALSE(scene->IsFirstEndDrop());
    app.RunSeconds(0.2f);
    EXPECT_TRUE(scene->IsFirstEndDrop());
    ASSERT_TRUE(StepUntilSettled());
    EXPECT_EQ(GameSceneProbe::Queue().size(), 8u);
}

}  // namespace
