#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "tests/toolkit/ToolkitFixture.h"
#include "tests/toolkit/ToolkitSampleScreen.h"

using namespace toolkit_test;

namespace {
// Mean absolute difference per channel (0..255) between two RGBA images of the same size; -1 when they differ
// in size.
double MeanDifference(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h) return -1;
    SDL_Surface* ca = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* cb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
    double sum = 0;
    for (int y = 0; y < ca->h; ++y) {
        const auto* ra = static_cast<const uint8_t*>(ca->pixels) + y * ca->pitch;
        const auto* rb = static_cast<const uint8_t*>(cb->pixels) + y * cb->pitch;
        for (int x = 0; x < ca->w * 4; ++x)
            if (x % 4 != 3) sum += std::abs(int(ra[x]) - int(rb[x]));
    }
    const double n = double(ca->w) * ca->h * 3;
    SDL_FreeSurface(ca);
    SDL_FreeSurface(cb);
    return sum / n;
}
}  // namespace

class ScreenshotTest : public ToolkitFixture {};

TEST_F(ScreenshotTest, SampleScreenMatchesReference) {
    auto font = Font::LoadFile(kFontPath);
    ASSERT_TRUE(font) << "needs fonts-dejavu-core";
    BuildSampleScreen(root, atlas, font);
    app.Step(2);

    const std::string out = std::filesystem::temp_directory_path() / "quadrop_toolkit_sample.png";
    ASSERT_TRUE(headless->SaveScreenshot(out));
    const std::string reference = std::string(QD_SOURCE_DIR) + "/tests/reference/ToolkitSample.png";
    if (std::getenv("QD_UPDATE_REFERENCE"))
        std::filesystem::copy_file(out, reference, std::filesystem::copy_options::overwrite_existing);

    SDL_Surface* shot = IMG_Load(out.c_str());
    SDL_Surface* ref = IMG_Load(reference.c_str());
    ASSERT_TRUE(shot);
    ASSERT_TRUE(ref) << "missing " << reference << " (run once with QD_UPDATE_REFERENCE=1)";
    EXPECT_EQ(shot->w, 720);
    EXPECT_EQ(shot->h, 1280);
    const double diff = MeanDifference(shot, ref);
    EXPECT_GE(diff, 0);
    EXPECT_LT(diff, 2.0) << "screenshot " << out << " differs from " << reference;
    SDL_FreeSurface(shot);
    SDL_FreeSurface(ref);
}
