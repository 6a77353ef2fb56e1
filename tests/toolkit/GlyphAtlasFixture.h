// Labels of one shared font drawn in software, for the glyph atlas's tests:
// each frame is read back as pixels, so a frame can be compared with the
// same labels drawn from a font that never saw the other text.
#pragma once

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Font.h"
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/UILabel.h"

namespace toolkit_test {

class GlyphAtlasFixture : public ToolkitFixture {
  protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        font = Font::LoadFile(kFontPath);
        ASSERT_TRUE(font);
    }
    static std::vector<uint32_t> Pixels(SoftwareCanvas& canvas) {
        SDL_Surface* s = canvas.surface();
        std::vector<uint32_t> px(size_t(s->w) * s->h);
        for (int y = 0; y < s->h; ++y)
            std::memcpy(px.data() + size_t(y) * s->w, static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch,
                        size_t(s->w) * 4);
        return px;
    }
    // A label of the shared font at `at`, kept in `labels`.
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
        labels.push_back(l);
        return l;
    }
    // One frame: a step, a software draw, its pixels.
    std::vector<uint32_t> Draw() {
        app.Step();
        headless->DrawNow();
        return Pixels(headless->canvas());
    }
    // The same labels drawn from a font of their own, then given the shared font back.
    std::vector<uint32_t> DrawnFromAFreshFont() {
        auto fresh = Font::LoadFile(kFontPath);
        for (UILabel* l : labels) l->SetFont(fresh);
        std::vector<uint32_t> px = Draw();
        for (UILabel* l : labels) l->SetFont(font);
        return px;
    }
    // Every printable ASCII glyph.
    static std::string Ascii() {
        std::string ascii;
        for (char c = '!'; c <= '~'; ++c) ascii += c;
        return ascii;
    }

    std::shared_ptr<Font> font;
    std::vector<UILabel*> labels;
};

}  // namespace toolkit_test
