// Renders the game screen after the first settle, during a group clear and
// after the refill, and compares the first two with the references under
// tests/reference/ (mean difference per channel; QD_UPDATE_REFERENCE=1
// rewrites them). The pictures go to the temporary folder (QD_SHOT_DIR
// overrides) for looking at.
#include <SDL.h>
#include <SDL_image.h>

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

// Mean absolute difference per colour channel (0..255); -1 when the sizes differ or a file is missing.
double MeanDifference(const std::string& fileA, const std::string& fileB) {
    SDL_Surface* a = IMG_Load(fileA.c_str());
    SDL_Surface* b = IMG_Load(fileB.c_str());
    double result = -1;
    if (a && b && a->w == b->w && a->h == b->h) {
        SDL_Surface* ca = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_Surface* cb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
        double sum = 0;
        for (int y = 0; y < ca->h; ++y) {
            const auto* ra = static_cast<const uint8_t*>(ca->pixels) + y * ca->pitch;
            const auto* rb = static_cast<const uint8_t*>(cb->pixels) + y * cb->pitch;
            for (int x = 0; x < ca->w * 4; ++x)
                if (x % 4 != 3) sum += std::abs(int(ra[x]) - int(rb[x]));
        }
        result = sum / (double(ca->w) * ca->h * 3);
        SDL_FreeSurface(ca);
        SDL_FreeSurface(cb);
    }
    if (a) SDL_FreeSurface(a);
    if (b) SDL_FreeSurface(b);
    return result;
}

void CheckReference(const std::string& shot, const char* name) {
    const std::string reference = std::string(QD_SOURCE_DIR) + "/tests/reference/" + name;
    if (std::getenv("QD_UPDATE_REFERENCE"))
        std::filesystem::copy_file(shot, reference, std::filesystem::copy_options::overwrite_existing);
    const double diff = MeanDifference(shot, reference);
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
    EXPECT_GT(GameSceneInspector::InGame()["_score"].get<int>(), 0);
    app.Step(8);  // the clear and its effects in flight
    const std::string clear = ShotPath("game_group_clear.png");
    ASSERT_TRUE(headless->SaveScreenshot(clear));
    CheckReference(clear, "GameGroupClear.png");

    ASSERT_TRUE(StepUntilSettled());
    ASSERT_TRUE(headless->SaveScreenshot(ShotPath("game_after_refill.png")));
}

}  // namespace
