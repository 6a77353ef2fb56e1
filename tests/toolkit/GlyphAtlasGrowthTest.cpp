// Labels drawn before a font's glyph atlas grows, and kept by the draw list's
// widget caches, still show their text after it grew (in height, then in width):
// each frame equals the frame drawn fresh before any growth.
#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/assets/Font.h"
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/UILabel.h"

using namespace toolkit_test;

namespace {

std::vector<uint32_t> Pixels(SoftwareCanvas& canvas) {
    SDL_Surface* s = canvas.surface();
    std::vector<uint32_t> px(size_t(s->w) * s->h);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(px.data() + size_t(y) * s->w, static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch,
                    size_t(s->w) * 4);
    return px;
}

class GlyphAtlasGrowthTest : public ToolkitFixture {
  protected:
    UILabel* Label(GameObject* parent, const std::string& name, const std::string& text, int size,
                   glm::vec2 at) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform().localPosition = {at.x, at.y, 0};
        auto* l = go->AddComponent<UILabel>();
        l->SetFont(font);
        l->SetFontSize(size);
        l->SetOverflowMethod(UILabel::Overflow::ResizeFreely);
        l->SetText(text);
        l->SetColor(glm::vec4(1, 1, 0.8f, 1));
        return l;
    }
    std::shared_ptr<Font> font;
};

TEST_F(GlyphAtlasGrowthTest, LabelsKeptFromBeforeTheAtlasGrewDrawAsAFreshDraw) {
    font = Font::LoadFile(kFontPath);
    ASSERT_TRUE(font);
    GameObject* hud = Panel("Hud", 1);
    // The first game's HUD: short labels of a few sizes, laid out while the atlas is small.
    Label(hud, "Plays", "52", 48, {-200, 500});
    Label(hud, "Multiplier", "x1.0", 28, {0, 440});
    Label(hud, "Next", "NEXT", 26, {-260, -200});
    Label(hud, "Max", "Max", 22, {200, -400});
    Label(hud, "Banner", "Quadrop \xE2\x80\x94 play ad-free!", 36, {0, -560});
    app.Step();
    headless->DrawNow();
    const std::vector<uint32_t> fresh = Pixels(headless->canvas());
    const int width0 = font->texture()->width(), height0 = font->texture()->height();

    // Text of many sizes and glyphs comes and goes, a size at a time, so that the atlas
    // grows in height alone between two frames as well as in width; the HUD's labels
    // stay as they were.
    GameObject* more = Panel("More", 2);
    std::string glyphs;
    for (char c = '!'; c <= '~'; ++c) glyphs += c;
    bool grewTallerOnly = false, grewWider = false;
    for (int round = 0; round < 60 && !(grewTallerOnly && grewWider); ++round) {
        const int h = font->texture()->height(), w = font->texture()->width();
        more->SetActive(true);
        Label(more, "Text" + std::to_string(round), glyphs, 12 + round * 5, {0, 0});
        app.Step();
        headless->DrawNow();
        more->SetActive(false);
        app.Step();
        headless->DrawNow();
        const bool wider = font->texture()->width() > w;
        grewTallerOnly |= font->texture()->height() > h && !wider;
        grewWider |= wider;
        EXPECT_TRUE(Pixels(headless->canvas()) == fresh)
            << "round " << round << ": atlas " << font->texture()->width() << " x "
            << font->texture()->height() << " (was " << width0 << " x " << height0 << ")";
    }
    EXPECT_TRUE(grewTallerOnly) << "the atlas never grew in height alone";
    EXPECT_TRUE(grewWider) << "the atlas never grew in width";
}

}  // namespace
