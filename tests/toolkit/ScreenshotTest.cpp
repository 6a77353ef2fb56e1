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

    const std::string out = ScreenshotPath("toolkit_sample");
    ASSERT_TRUE(headless->SaveScreenshot(out));
    SDL_Surface* shot = IMG_Load(out.c_str());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->w, 720);
    EXPECT_EQ(shot->h, 1280);
    SDL_FreeSurface(shot);
    ExpectMatchesReference(out, "ToolkitSample", 2.0);
}
