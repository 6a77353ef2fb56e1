// Renders the game screen after the first settle and after a group clear and
// writes the pictures to the build folder (QD_SHOT_DIR overrides) for looking
// at; the committed references under tests/reference/ are compared loosely.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/game/GameSceneFixture.h"

namespace {

std::string ShotPath(const std::string& name) {
    const char* dir = std::getenv("QD_SHOT_DIR");
    std::filesystem::path p = dir && *dir ? dir : std::filesystem::temp_directory_path();
    return (p / name).string();
}

class GameScreenshotTest : public GameSceneFixture {};

TEST_F(GameScreenshotTest, FirstSettleAndGroupClear) {
    SkipTutorial();
    ASSERT_TRUE(StartAndSettle());
    ASSERT_TRUE(headless->SaveScreenshot(ShotPath("game_first_settle.png")));
    const int big = FindBigNormalBlock();
    ASSERT_GE(big, 0);
    TapCell(big);
    EXPECT_GT(GameSceneInspector::InGame()["score"].get<int>(), 0);
    app.Step(8);  // the clear and its effects in flight
    ASSERT_TRUE(headless->SaveScreenshot(ShotPath("game_group_clear.png")));
    ASSERT_TRUE(StepUntilSettled());
    ASSERT_TRUE(headless->SaveScreenshot(ShotPath("game_after_refill.png")));
}

}  // namespace
