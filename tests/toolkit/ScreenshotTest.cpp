#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/ReferenceImage.h"
#include "tests/toolkit/ToolkitFixture.h"
#include "tests/toolkit/ToolkitSampleScreen.h"

using namespace toolkit_test;

namespace {
// Mean absolute difference per channel (0..255) between two RGBA images of the same size; -1 when they differ
// in size.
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
    const double diff = MeanImageDifference(shot, ref);
    EXPECT_GE(diff, 0);
    EXPECT_LT(diff, 2.0) << "screenshot " << out << " differs from " << reference;
    SDL_FreeSurface(shot);
    SDL_FreeSurface(ref);
}
