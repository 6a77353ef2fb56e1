// Renders the game screen after the first settle, during a group clear and
// after the refill, and compares the first two with the references under
// tests/reference/ (mean difference per channel; QD_UPDATE_REFERENCE=1
// rewrites them). The pictures go to the temporary folder (QD_SHOT_DIR
// overrides) for looking at.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/game/GameSceneFixture.h"
#include "tests/support/ReferenceImage.h"

namespace {

class GameScreenshotTest : public GameSceneFixture {};

TEST_F(GameScreenshotTest, FirstSettleAndGroupClearMatchTheReferences) {
    SkipTutorial();
    ASSERT_TRUE(StartAndSettle());
    const std::string settled = ScreenshotPath("game_first_settle");
    ASSERT_TRUE(headless->SaveScreenshot(settled));
    ExpectMatchesReference(settled, "GameFirstSettle", 3.0);

    const int big = FindBigNormalBlock();
    ASSERT_GE(big, 0);
    TapCell(big);
    EXPECT_GT(GameSceneProbe::InGame()["_score"].get<int>(), 0);
    app.Step(8);  // the clear and its effects in flight
    const std::string clear = ScreenshotPath("game_group_clear");
    ASSERT_TRUE(headless->SaveScreenshot(clear));
    ExpectMatchesReference(clear, "GameGroupClear", 3.0);

    ASSERT_TRUE(StepUntilSettled());
    ASSERT_TRUE(headless->SaveScreenshot(ScreenshotPath("game_after_refill")));
}

}  // namespace
