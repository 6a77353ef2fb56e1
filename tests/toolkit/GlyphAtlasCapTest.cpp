// Text of ever new sizes over many frames (a countdown at 120 px, offers, a
// shrinking banner) keeps a font's glyph atlas within its cap: a full atlas is
// retired and what still shows is laid out again into a fresh one. Every frame
// draws what the same labels draw from a font that never saw the other text.
#include <string>
#include <vector>

#include "tests/toolkit/GlyphAtlasFixture.h"

using namespace toolkit_test;

namespace {

using GlyphAtlasCapTest = GlyphAtlasFixture;

TEST_F(GlyphAtlasCapTest, ManySizesOverManyFramesStayWithinTheCapAndDrawAsAFreshFont) {
    GameObject* hud = Panel("Hud", 1);
    // Labels that stay the whole time, laid out in the first atlas.
    Label(hud, "Plays", "52", 48, {-200, 500});
    Label(hud, "Multiplier", "x1.0", 28, {0, 440});
    Label(hud, "Banner", "Quadrop \xE2\x80\x94 play ad-free!", 36, {0, -560});
    UILabel* countdown = Label(hud, "Countdown", "Time", 120, {0, 250});
    const std::string ascii = Ascii();

    GameObject* popup = Panel("Popup", 2);
    uint32_t generation = font->atlasGeneration();
    int retirements = 0, compared = 0;
    const size_t baseLabels = labels.size();
    // Rounds of a few seconds each: the countdown ticks, and a popup shows text of
    // a size not seen before, then closes. Sizes cycle, so old ones come back.
    for (int round = 0; round < 90; ++round) {
        countdown->SetText(std::to_string(90 - round));
        popup->SetActive(true);
        const int size = 14 + (round * 7) % 63;
        UILabel* text = Label(popup, "Text" + std::to_string(round), ascii, size, {0, -100});
        for (int frame = 0; frame < 3; ++frame) Draw();
        const int w = font->texture()->width(), h = font->texture()->height();
        ASSERT_LE(int64_t(w) * h, Font::kAtlasCapTexels) << "round " << round << ": " << w << " x " << h;
        const bool retired = font->atlasGeneration() != generation;
        generation = font->atlasGeneration();
        retirements += retired;
        // After each retirement and now and then besides.
        if (retired || round % 15 == 0) {
            const std::vector<uint32_t> shown = Draw();
            EXPECT_TRUE(shown == DrawnFromAFreshFont()) << "round " << round << ", size " << size;
            ++compared;
        }
        popup->SetActive(false);
        GameObject::Destroy(text->gameObject());
        labels.resize(baseLabels);
        Draw();
    }
    EXPECT_GE(retirements, 2) << "the text never filled the atlas";
    EXPECT_GT(compared, retirements);
    // Closed popups leave only what shows: the fresh atlas is back to a small one.
    EXPECT_TRUE(Draw() == DrawnFromAFreshFont());
}

// A label laid out before a retirement and drawn in the frame of it (walked
// before the label whose glyph filled the atlas) still shows its own text: its
// quads keep the retired atlas until it is laid out again.
TEST_F(GlyphAtlasCapTest, LabelsWalkedBeforeTheRetirementDrawRightInThatFrame) {
    GameObject* first = Panel("First", 1);
    Label(first, "Score", "12,345", 40, {0, 400});
    const std::string ascii = Ascii();
    // Fill the atlas close to its cap with text that then goes.
    GameObject* filler = Panel("Filler", 2);
    int size = 20;
    while (int64_t(font->texture()->width()) * font->texture()->height() < Font::kAtlasCapTexels) {
        Label(filler, "Fill" + std::to_string(size), ascii, size, {0, 0});
        Draw();
        size += 6;
        ASSERT_LT(size, 400);
    }
    GameObject::Destroy(filler);
    labels.resize(1);
    const uint32_t generation = font->atlasGeneration();
    Draw();
    // New text after the score, one size after another, until one retires the atlas.
    GameObject* later = Panel("Later", 3);
    for (int s = 130; font->atlasGeneration() == generation && s < 400; s += 10) {
        UILabel* l = Label(later, "Later" + std::to_string(s), ascii.substr(0, 40), s, {0, -300});
        const std::vector<uint32_t> shown = Draw();
        if (font->atlasGeneration() == generation) {
            GameObject::Destroy(l->gameObject());
            labels.pop_back();
            continue;
        }
        EXPECT_TRUE(shown == DrawnFromAFreshFont()) << "the frame of the retirement, size " << s;
        EXPECT_TRUE(Draw() == DrawnFromAFreshFont()) << "the frame after";
    }
    EXPECT_NE(font->atlasGeneration(), generation) << "no retirement happened";
}

}  // namespace
