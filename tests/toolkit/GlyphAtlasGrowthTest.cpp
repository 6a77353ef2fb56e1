// Labels drawn before a font's glyph atlas grows, and kept by the draw list's
// widget caches, still show their text after it grew (in height, then in width):
// each frame equals the frame drawn fresh before any growth.
#include <string>
#include <vector>

#include "tests/toolkit/GlyphAtlasFixture.h"

using namespace toolkit_test;

namespace {

using GlyphAtlasGrowthTest = GlyphAtlasFixture;

TEST_F(GlyphAtlasGrowthTest, LabelsKeptFromBeforeTheAtlasGrewDrawAsAFreshDraw) {
    GameObject* hud = Panel("Hud", 1);
    // The first game's HUD: short labels of a few sizes, laid out while the atlas is small.
    Label(hud, "Plays", "52", 48, {-200, 500});
    Label(hud, "Multiplier", "x1.0", 28, {0, 440});
    Label(hud, "Next", "NEXT", 26, {-260, -200});
    Label(hud, "Max", "Max", 22, {200, -400});
    Label(hud, "Banner", "Quadrop \xE2\x80\x94 play ad-free!", 36, {0, -560});
    const std::vector<uint32_t> fresh = Draw();
    const int width0 = font->texture()->width(), height0 = font->texture()->height();

    // Text of many sizes and glyphs comes and goes, a size at a time, so that the atlas
    // grows in height alone between two frames as well as in width; the HUD's labels
    // stay as they were.
    GameObject* more = Panel("More", 2);
    const std::string glyphs = Ascii();
    bool grewTallerOnly = false, grewWider = false;
    for (int round = 0; round < 60 && !(grewTallerOnly && grewWider); ++round) {
        const int h = font->texture()->height(), w = font->texture()->width();
        more->SetActive(true);
        Label(more, "Text" + std::to_string(round), glyphs, 12 + round * 5, {0, 0});
        Draw();
        more->SetActive(false);
        const std::vector<uint32_t> shown = Draw();
        const bool wider = font->texture()->width() > w;
        grewTallerOnly |= font->texture()->height() > h && !wider;
        grewWider |= wider;
        EXPECT_TRUE(shown == fresh) << "round " << round << ": atlas " << font->texture()->width() << " x "
                                    << font->texture()->height() << " (was " << width0 << " x " << height0
                                    << ")";
    }
    EXPECT_TRUE(grewTallerOnly) << "the atlas never grew in height alone";
    EXPECT_TRUE(grewWider) << "the atlas never grew in width";
}

}  // namespace
