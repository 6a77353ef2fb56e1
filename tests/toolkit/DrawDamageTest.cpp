// What a rebuilt draw list says it changed, checked the way it is used: for
// each kind of change, a canvas that redraws only the damage equals one that
// draws the frame whole, and the damage stays a small part of the screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "engine/backend/sdl/SoftwareCanvas.h"
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/GUI.h"

using namespace toolkit_test;

namespace {

struct Change {
    const char* name;
    std::function<void(UISprite* a, UISprite* b, GameObject* front)> apply;
    bool nothing = false;  // no pixel changes
};

void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

class DrawDamageTest : public ToolkitFixture, public ::testing::WithParamInterface<Change> {};

TEST_P(DrawDamageTest, RedrawingTheDamageEqualsDrawingWhole) {
    // Two overlapping sprites of equal depth (hierarchy order decides) in one
    // panel, and a panel in front of part of them.
    GameObject* back = Panel("Back", 1);
    Sprite(back, "Fill", "White", 720, 1280, glm::vec4(0.1f, 0.2f, 0.3f, 1), -1);
    UISprite* a = Sprite(back, "A", "Disc", 200, 200, glm::vec4(1, 0, 0, 0.8f), 0);
    UISprite* b = Sprite(back, "B", "Frame", 200, 200, glm::vec4(0, 1, 0, 0.7f), 0);
    a->transform().localPosition = {-50, 0, 0};
    b->transform().localPosition = {50, 30, 0};
    GameObject* front = Panel("Front", 2);
    Sprite(front, "Cover", "Disc", 150, 150, glm::vec4(0, 0, 1, 0.6f), 0)->transform().localPosition = {
        100, 80, 0};
    SoftwareCanvas partial, whole;
    partial.Redraw(toolkit->CurrentDrawList());

    GetParam().apply(a, b, front);
    const DrawList& list = toolkit->CurrentDrawList();
    const std::vector<DamageRect>& drawn = partial.Redraw(list);
    whole.Draw(list);
    if (!GetParam().nothing) {
        ASSERT_FALSE(list.damage().full());
    }
    long area = 0;
    for (const DamageRect& r : drawn) area += r.area();
    if (GetParam().nothing)
        EXPECT_EQ(area, 0);
    else
        EXPECT_GT(area, 0);
    EXPECT_LT(area, 720L * 1280 / 4) << "a change of one widget is a small part of the screen";
    const SDL_Surface* p = partial.surface();
    const SDL_Surface* w = whole.surface();
    for (int y = 0; y < p->h; ++y)
        ASSERT_EQ(std::memcmp(static_cast<const uint8_t*>(p->pixels) + y * p->pitch,
                              static_cast<const uint8_t*>(w->pixels) + y * w->pitch, size_t(p->w) * 4),
                  0)
            << "row " << y;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DrawDamageTest,
    ::testing::Values(
        Change{"moved", [](UISprite* a, UISprite*, GameObject*) { a->transform().localPosition.x += 37.5f; }},
        Change{"recoloured",
               [](UISprite* a, UISprite*, GameObject*) {
                   a->SetColor({1, 1, 0, 0.5f});
               }},
        Change{"hidden", [](UISprite*, UISprite* b, GameObject*) { b->gameObject()->SetActive(false); }},
        Change{"destroyed",
               [](UISprite* a, UISprite*, GameObject*) { GameObject::Destroy(a->gameObject()); }},
        Change{"added",
               [](UISprite*, UISprite* b, GameObject*) {
                   GameObject* go = GameObject::Create("New", b->gameObject()->parent());
                   auto* s = go->AddComponent<UISprite>();
                   s->SetAtlas(b->atlas());
                   s->SetSpriteName("Disc");
                   s->SetDimensions(60, 60);
                   go->transform().localPosition = {-200, -300, 0};
               }},
        // Same keys, new order: only the drawing order tells.
        Change{"drawn in the other order",
               [](UISprite* a, UISprite*, GameObject*) { a->gameObject()->SetAsLastSibling(); }},
        Change{"panel moved behind",
               [](UISprite*, UISprite*, GameObject* front) { front->GetComponent<UIPanel>()->SetDepth(0); }},
        Change{"unchanged", [](UISprite*, UISprite*, GameObject*) {}, true}),
    [](const ::testing::TestParamInfo<Change>& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

}  // namespace

namespace {

// Labels of the immediate-mode pass over the widgets: the composed list keeps
// versions one apart and says what changed, so a window canvas redraws only
// that (a frame-rate display no longer makes every frame a whole one).
TEST_F(ToolkitFixture, ImmediateLabelsOverWidgetsRedrawOnlyWhatChanged) {
    GameObject* back = Panel("Back", 1);
    Sprite(back, "Fill", "White", 720, 1280, glm::vec4(0.1f, 0.2f, 0.3f, 1), -1);
    UISprite* a = Sprite(back, "A", "Disc", 120, 120, glm::vec4(1, 0, 0, 0.8f), 0);
    a->transform().localPosition = {-100, -200, 0};
    GUIStyle style;
    style.fontSize = 28;
    style.font.asset = Font::LoadFile(kFontPath);
    uint64_t frame = app.engine().time().frameCount;
    auto label = [&](const char* text, float x) {
        toolkit->gui().Record(frame, glm::vec4(x, 40, 300, 40), text, style);
    };
    struct Step {
        const char* name;
        std::function<void()> apply;
        bool nothing = false;
    };
    const Step steps[] = {
        {"the text changed", [&] { label("FPS : 58", 40); }},
        {"nothing changed", [&] { label("FPS : 58", 40); }, true},
        {"a widget moved",
         [&] {
             label("FPS : 58", 40);
             a->transform().localPosition.x += 30;
         }},
        {"the label moved and a widget changed colour",
         [&] {
             label("FPS : 58", 200);
             a->SetColor({0, 1, 0, 0.5f});
         }},
        {"a second label",
         [&] {
             label("FPS : 58", 200);
             label("Lap 1", 40);
         }},
    };
    // The glyphs in their atlas first: a new glyph changes the atlas's pixels,
    // which is a whole redraw.
    label("FPS : 0123456789 Lap", 40);
    toolkit->CurrentDrawList();
    for (const float scale : {1.0f, 0.625f}) {
        SCOPED_TRACE(scale);
        const int w = int(720 * scale + 0.5f), h = int(1280 * scale + 0.5f);
        SoftwareCanvas partial(w, h, scale), whole(w, h, scale);
        ++frame;
        label("FPS : 60", 40);
        partial.Redraw(toolkit->CurrentDrawList());
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            const uint64_t before = toolkit->CurrentDrawList().version();
            ++frame;
            step.apply();
            const DrawList& list = toolkit->CurrentDrawList();
            EXPECT_EQ(list.version(), step.nothing ? before : before + 1);
            const std::vector<DamageRect>& drawn = partial.Redraw(list);
            long area = 0;
            for (const DamageRect& r : drawn) area += r.area();
            if (step.nothing)
                EXPECT_EQ(area, 0);
            else
                EXPECT_GT(area, 0);
            EXPECT_LT(area, long(w) * h / 4) << "a label and a widget are a small part of the screen";
            whole.Draw(list);
            const SDL_Surface* p = partial.surface();
            const SDL_Surface* q = whole.surface();
            for (int y = 0; y < p->h; ++y)
                ASSERT_EQ(
                    std::memcmp(static_cast<const uint8_t*>(p->pixels) + y * p->pitch,
                                static_cast<const uint8_t*>(q->pixels) + y * q->pitch, size_t(p->w) * 4),
                    0)
                    << "row " << y;
        }
    }
}

}  // namespace
