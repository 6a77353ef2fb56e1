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
