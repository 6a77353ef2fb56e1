// A sample screen that uses most of what the toolkit draws: a blurred
// background, a sliced frame, a label with markup, a button, a clipped grid
// and a tinted rotated sprite. Used by the screenshot test and the benchmark.
#pragma once

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/assets/Atlas.h"
#include "engine/assets/Font.h"
#include "engine/assets/Material.h"
#include "toolkit/BoxCollider.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIGrid.h"
#include "toolkit/UILabel.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UISprite.h"
#include "toolkit/UITexture.h"

namespace toolkit_test {

// Plain pointers to the parts a caller may want to drive. They own nothing and are usable only
// while the screen's objects exist.
struct SampleScreen {
    UILabel* label = nullptr;
    UIButton* button = nullptr;
    UIGrid* grid = nullptr;
    UISprite* arrow = nullptr;
};

// The position is relative to the parent, while depth orders the sprite among the widgets of its
// panel.
inline UISprite* AddSprite(GameObject* parent, const std::string& name, const std::shared_ptr<Atlas>& atlas,
                           const char* sprite, glm::vec2 pos, glm::ivec2 size, glm::vec4 color, int depth,
                           UISprite::Type type = UISprite::Type::Simple) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().localPosition = {pos, 0};
    auto* s = go->AddComponent<UISprite>();
    s->SetAtlas(atlas);
    s->SetSpriteName(sprite);
    s->SetType(type);
    s->SetDimensions(size.x, size.y);
    s->SetColor(color);
    s->SetDepth(depth);
    return s;
}

inline UILabel* AddLabel(GameObject* parent, const std::string& name, const std::shared_ptr<Font>& font,
                         const std::string& text, glm::vec2 pos, glm::ivec2 size, int fontSize, int depth) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().localPosition = {pos, 0};
    auto* l = go->AddComponent<UILabel>();
    l->SetFont(font);
    l->SetFontSize(fontSize);
    l->SetDimensions(size.x, size.y);
    l->SetText(text);
    l->SetDepth(depth);
    return l;
}

// Builds everything from fixed numbers, without time or randomness, so repeated runs give the same
// picture. Panel depths 0, 10 and 11 put the background first, then the popup, then the clipped
// grid; widget depths only rank within one panel.
inline SampleScreen BuildSampleScreen(GameObject* root, const std::shared_ptr<Atlas>& atlas,
                                      const std::shared_ptr<Font>& font) {
    SampleScreen out;
    // Background: a colourful scene that the popup blurs.
    GameObject* back = GameObject::Create("Background", root);
    back->AddComponent<UIPanel>()->SetDepth(0);
    // Covers the whole 720 x 1280 design area, so no bare canvas shows between the stripes.
    AddSprite(back, "Fill", atlas, "White", {0, 0}, {720, 1280}, {0.10f, 0.35f, 0.45f, 1}, 0);
    const glm::vec4 colors[] = {
        {1, 0.3f, 0.3f, 1}, {0.3f, 0.9f, 0.4f, 1}, {1, 0.85f, 0.2f, 1}, {0.6f, 0.4f, 1, 1}};
    // Stripe centres run from x -330 to 330 in steps of 60; at 24 px wide they leave gaps of 36.
    // Alpha 0.6 lets the fill tint them.
    for (int i = 0; i < 12; ++i)
        AddSprite(back, "Stripe" + std::to_string(i), atlas, "White", {-360 + 30 + i * 60.0f, 0}, {24, 1280},
                  colors[i % 4] * glm::vec4(1, 1, 1, 0.6f), 1);
    // Even balls sit at y 420 and odd ones at 300. The colour index is shifted by one against the
    // stripes, and depth 2 puts the balls on top of them.
    for (int i = 0; i < 6; ++i)
        AddSprite(back, "Ball" + std::to_string(i), atlas, "Disc",
                  {-250 + i * 100.0f, 420 - (i % 2) * 120.0f}, {120, 120}, colors[(i + 1) % 4], 2);

    // Popup panel: blur of what is behind, a dim layer, a sliced frame with content.
    GameObject* popup = GameObject::Create("Popup", root);
    // Must be above the background's depth 0, or there would be nothing drawn yet for the blur to
    // work on.
    popup->AddComponent<UIPanel>()->SetDepth(10);
    {
        GameObject* blur = GameObject::Create("BackgroundBlur", popup);
        auto* t = blur->AddComponent<UITexture>();
        // One pixel is enough, as the widget stretches it to its own dimensions.
        t->SetMainTexture(Texture::Create(1, 1));
        t->SetMaterial(Material::Create("Blur/Blur3"));
        // Reaches 2 px past the design area on every side, so the layer's own edge stays out of
        // view.
        t->SetDimensions(724, 1284);
        t->SetColor({0, 0, 0, 1});
        // Lowest in the popup: the blur comes first, the dim layer at -9 darkens it, and the frame
        // at 0 and its content stay unaffected by both.
        t->SetDepth(-10);
        GameObject* dim = GameObject::Create("BackgroundAlpha", popup);
        auto* d = dim->AddComponent<UITexture>();
        d->SetMainTexture(Texture::Create(1, 1));
        d->SetDimensions(724, 1284);
        // Black at 0.35 leaves 65 percent of the blurred picture's brightness.
        d->SetColor({0, 0, 0, 0.35f});
        d->SetDepth(-9);
    }
    // Sliced, so the 12 px border keeps its width although the 48 px sprite is stretched to 600 x
    // 760.
    AddSprite(popup, "Frame", atlas, "Frame", {0, -40}, {600, 760}, {1, 1, 1, 1}, 0, UISprite::Type::Sliced);
    // Covers colour, bold, italic, underline and link in two lines. The colour opens inside the
    // link, so [-] ends it before [/url] closes the link.
    out.label = AddLabel(
        popup, "Title", font,
        "Hello [FF2020]red[-] [b]bold[/b] [i]italic[/i]\n[u]underlined[/u] and a [url=https://example.org]"
        "[2060FF]link[-][/url]",
        {0, 230}, {520, 110}, 34, 2);
    out.label->SetColor({0.1f, 0.1f, 0.15f, 1});

    // Button.
    UISprite* btn = AddSprite(popup, "OK", atlas, "Frame", {0, -340}, {260, 96}, {0.4f, 0.85f, 0.5f, 1}, 3,
                              UISprite::Type::Sliced);
    btn->gameObject()->AddComponent<BoxCollider>();
    out.button = btn->gameObject()->AddComponent<UIButton>();
    // A child of the button at (0, 0), so it stays centred when the button moves; depth 4 draws it
    // over the button's 3.
    UILabel* ok = AddLabel(btn->gameObject(), "Label", font, "[b]OK[/b]", {0, 0}, {200, 60}, 40, 4);
    ok->SetColor({1, 1, 1, 1});
    ok->SetEffect(UILabel::Effect::Shadow, {0, 0, 0, 0.6f}, {2, 2});

    // Clipped grid of discs, wider than its panel; soft edges.
    GameObject* clip = GameObject::Create("GridClip", popup);
    clip->transform().localPosition = {0, 20, 0};
    // A panel of its own, since clipping is set per panel; depth 11 draws it after the popup's
    // frame.
    auto* cp = clip->AddComponent<UIPanel>();
    cp->SetDepth(11);
    cp->SetClipping(UIPanel::Clipping::SoftClip);
    // Centred on the panel, this shows x -240 to 240 and y -85 to 85.
    cp->SetBaseClipRegion({0, 0, 480, 170});
    // The fade is 24 px wide at the left and right edges and 12 px at the top and bottom.
    cp->SetClipSoftness({24, 12});
    GameObject* gridGo = GameObject::Create("Grid", clip);
    gridGo->transform().localPosition = {-300, 40, 0};
    out.grid = gridGo->AddComponent<UIGrid>();
    out.grid->cellWidth = 90;
    out.grid->cellHeight = 90;
    // Fourteen cells at seven per line make two rows, each 7 * 90 = 630 px wide against the 480 px
    // clip region, so the sides are cut.
    out.grid->maxPerLine = 7;
    for (int i = 0; i < 14; ++i)
        AddSprite(gridGo, "Cell" + std::to_string(i), atlas, "Disc", {0, 0}, {80, 80}, colors[i % 4], 1);
    // Must come after the cells are added: they were all created at (0, 0), and this call spreads
    // them out.
    out.grid->Reposition();

    // Tinted, rotated sprite.
    out.arrow = AddSprite(popup, "Arrow", atlas, "Arrow", {0, -170}, {128, 128}, {1, 0.55f, 0.1f, 1}, 5);
    // A 30 degree turn about z gives the screenshot slanted edges, which upright sprites would not
    // exercise.
    out.arrow->transform().SetLocalEulerAngles({0, 0, 30});
    return out;
}

}  // namespace toolkit_test
