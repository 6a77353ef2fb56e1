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

std::string ShotPath(const std::string& name) {
    const char* dir = std::getenv("QD_SHOT_DIR");
    std::filesystem::path p = dir && *dir ? dir : std::filesystem::temp_directory_path();
    return (p / name).string();
}

void CheckReference(const std::string& shot, const char* name) {
    const std::string reference = std::string(QD_SOURCE_DIR) + "/tests/reference/" + name;
    if (std::getenv("QD_UPDATE_REFERENCE"))
        std::filesystem::copy_file(shot, reference, std::filesystem::copy_options::overwrite_existing);
    const double diff = MeanImageDifference(shot, reference);
    EXPECT_GE(diff, 0) << "missing or mis-sized " << reference << " (run once with QD_UPDATE_REFERENCE=1)";
    EXPECT_LT(diff, 3.0) << "screenshot " << shot << " differs from " << reference;
}

class GameScreenshotTest : public GameSceneFixture {};

TEST_F(GameScreenshotTest, FirstSettleAndGroupClearMatchTheReferences) {
    SkipTutorial();
    ASSERT_TRUE(StartAndSettle());
    const std::string settled = ShotPath("game_first_settle.png");
    ASSERT_TRUE(headless->SaveScreenshot(settled));
    CheckReference(settled, "GameFirstSettle.png");

    const int big = FindBigNormalBlock();
    ASSERT_GE(big, 0);
    TapCell(big);
    EXPECT_GT(GameSceneProbe::InGame()["_score"].get<int>(), 0);
    app.Step(8);  // the clear and its effects in flight
    const std::string clear = ShotPath("game_group_clear.png");
    ASSERT_TRUE(headless->SaveScreenshot(clear));
    CheckReference(clear, "GameGroupClear.png");

    ASSERT_TRUE(StepUntilSettled());
    ASSERT_TRUE(headless->SaveScreenshot(ShotPath("game_after_refill.png")));
}

}  // namespace
