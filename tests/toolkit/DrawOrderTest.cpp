#include <vector>

#include "engine/render/ViewportFit.h"
#include "tests/toolkit/ToolkitFixture.h"

using namespace toolkit_test;

namespace {
constexpr uint32_t kRed = 0xFF0000FFu, kGreen = 0x00FF00FFu, kBlue = 0x0000FFFFu, kBlack = 0x000000FFu;
constexpr glm::vec4 Red{1, 0, 0, 1}, Green{0, 1, 0, 1}, Blue{0, 0, 1, 1};
}  // namespace

class DrawOrderTest : public ToolkitFixture {};

TEST_F(DrawOrderTest, PanelsByDepthThenWidgetsByDepth) {
    GameObject* front = Panel("Front", 5);
    GameObject* back = Panel("Back", 1);
    // The back panel's widget has a huge depth, the front panel's widgets small ones.
    Sprite(back, "BackGreen", "White", 300, 300, Green, 1000);
    Sprite(front, "FrontRed", "White", 200, 200, Red, 2);
    Sprite(front, "FrontBlueUnder", "White", 100, 100, Blue, 1);
    EXPECT_EQ(PixelAtWorld(0, 0), kRed);      // red is above blue within its panel
    EXPECT_EQ(PixelAtWorld(125, 0), kGreen);  // only the back panel there
    EXPECT_EQ(PixelAtWorld(200, 0), kBlack);

    front->GetComponent<UIPanel>()->SetDepth(0);
    EXPECT_EQ(PixelAtWorld(0, 0), kGreen);
    front->GetComponent<UIPanel>()->SetDepth(5);
    front->GetComponent<UIPanel>()->SetSortingOrder(-1);  // sorting order ranks before depth
    EXPECT_EQ(PixelAtWorld(0, 0), kGreen);
}

TEST_F(DrawOrderTest, ClippingWithSoftEdgesAndNestedPanels) {
    GameObject* list = Panel("List", 1);
    auto* panel = list->GetComponent<UIPanel>();
    panel->SetClipping(UIPanel::Clipping::SoftClip);
    panel->SetBaseClipRegion({0, 0, 200, 200});
    panel->SetClipSoftness({0, 0});
    Sprite(list, "Big", "White", 600, 600, Red, 0);
    EXPECT_EQ(PixelAtWorld(0, 0), kRed);
    EXPECT_EQ(PixelAtWorld(95, 95), kRed);
    EXPECT_EQ(PixelAtWorld(105, 0), kBlack);
    EXPECT_EQ(PixelAtWorld(0, -105), kBlack);

    // The clip offset moves the region with the content (what scroll views do).
    panel->SetClipOffset({100, 0});
    EXPECT_EQ(PixelAtWorld(150, 0), kRed);
    EXPECT_EQ(PixelAtWorld(-50, 0), kBlack);
    panel->SetClipOffset({0, 0});

    // Soft edges fade over the softness band: about half strength in its middle.
    panel->SetClipSoftness({20, 20});
    const uint32_t mid = PixelAtWorld(-90, 0);
    const int red = int(mid >> 24);
    EXPECT_GT(red, 90);
    EXPECT_LT(red, 165);
    EXPECT_EQ(PixelAtWorld(0, 0), kRed);

    // A panel inside a clipping panel is clipped by it too.
    GameObject* inner = Panel("Inner", 2, list);
    Sprite(inner, "Blue", "White", 600, 50, Blue, 0);
    EXPECT_EQ(PixelAtWorld(0, 0), kBlue);
    EXPECT_EQ(PixelAtWorld(150, 0), kBlack);
}

TEST_F(DrawOrderTest, AlphaMultipliesDownTheHierarchy) {
    GameObject* p = Panel("Panel", 1);
    p->GetComponent<UIPanel>()->SetAlpha(0.5f);
    UISprite* parent = Sprite(p, "Parent", "White", 10, 10, Red, 0);
    parent->transform().localPosition = {200, 0, 0};
    UISprite* child = Sprite(parent->gameObject(), "Child", "White", 100, 100, glm::vec4(1, 1, 1, 0.5f), 1);
    child->transform().localPosition = {-200, 0, 0};
    // 1 * 0.5 (panel) * 1 (parent) * 0.5 (own) over black.
    const int r = int(PixelAtWorld(0, 0) >> 24);
    EXPECT_NEAR(r, 64, 3);
}

TEST_F(DrawOrderTest, DrawListIsRebuiltOnlyWhenSomethingChanged) {
    GameObject* p = Panel("Panel", 1);
    UISprite* s = Sprite(p, "S", "White", 100, 100, Red, 0);
    UIDrawBuilder& builder = toolkit->builder();
    EXPECT_TRUE(builder.Build(app.engine().world()));
    EXPECT_FALSE(builder.Build(app.engine().world()));
    app.Step(3);
    EXPECT_FALSE(builder.Build(app.engine().world()));

    s->transform().localPosition.x += 1;
    EXPECT_TRUE(builder.Build(app.engine().world()));
    s->SetColor(Green);
    EXPECT_TRUE(builder.Build(app.engine().world()));
    s->gameObject()->SetActive(false);
    EXPECT_TRUE(builder.Build(app.engine().world()));
    EXPECT_EQ(builder.list().quadCount(), 0u);
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(builder.Build(app.engine().world()));
    EXPECT_EQ(builder.list().quadCount(), 1u);
    GameObject::Destroy(s->gameObject());
    EXPECT_TRUE(builder.Build(app.engine().world()));
    EXPECT_EQ(builder.list().quadCount(), 0u);
}

// The walk keeps world matrices of objects that did not move; a widget must
// still follow what moved above it while it was hidden, a new parent, and
// a parent's rotation and scale.
TEST_F(DrawOrderTest, WidgetsFollowTheirParentsAcrossHidingAndReparenting) {
    GameObject* p = Panel("Panel", 1);
    GameObject* holder = GameObject::Create("Holder", p);
    GameObject* other = GameObject::Create("Other", p);
    other->transform().localPosition = {-200, 0, 0};
    UISprite* s = Sprite(holder, "S", "White", 40, 40, Red, 0);
    EXPECT_EQ(PixelAtWorld(0, 0), kRed);

    s->gameObject()->SetActive(false);
    holder->transform().localPosition = {200, 0, 0};
    EXPECT_EQ(PixelAtWorld(200, 0), kBlack);
    s->gameObject()->SetActive(true);
    EXPECT_EQ(PixelAtWorld(200, 0), kRed);
    EXPECT_EQ(PixelAtWorld(0, 0), kBlack);

    holder->SetActive(false);
    holder->transform().localPosition = {100, 100, 0};
    EXPECT_EQ(PixelAtWorld(100, 100), kBlack);
    holder->SetActive(true);
    EXPECT_EQ(PixelAtWorld(100, 100), kRed);

    s->gameObject()->SetParent(other);
    EXPECT_EQ(PixelAtWorld(-200, 0), kRed);
    EXPECT_EQ(PixelAtWorld(100, 100), kBlack);

    // Rotated a quarter turn and stretched along its own x: tall and narrow.
    s->SetDimensions(40, 10);
    other->transform().SetLocalEulerAngles({0, 0, 90});
    other->transform().localScale = {3, 1, 1};
    EXPECT_EQ(PixelAtWorld(-200, 50), kRed);
    EXPECT_EQ(PixelAtWorld(-210, 0), kBlack);
}

// The walk keeps which children of an object are active; whatever changes
// that set or its order must show at once: one taken out of a pool of hidden
// siblings, sibling moves among widgets of one depth (ties go by hierarchy
// order), children made, destroyed and moved in from elsewhere.
TEST_F(DrawOrderTest, ChildrenTakenFromAPoolOfHiddenSiblingsAreDrawnInHierarchyOrder) {
    GameObject* p = Panel("Panel", 1);
    GameObject* pool = GameObject::Create("Pool", p);
    std::vector<UISprite*> items;
    for (int i = 0; i < 40; ++i) {
        const glm::vec4 colour = i % 2 ? Green : Red;
        items.push_back(Sprite(pool, "Item", "White", 40, 40, colour, 0));
        items.back()->gameObject()->SetActive(false);
    }
    EXPECT_EQ(PixelAtWorld(0, 0), kBlack);
    items[10]->gameObject()->SetActive(true);  // red
    EXPECT_EQ(PixelAtWorld(0, 0), kRed);
    items[21]->gameObject()->SetActive(true);  // green, later among the siblings
    EXPECT_EQ(PixelAtWorld(0, 0), kGreen);
    items[21]->gameObject()->SetAsFirstSibling();
    EXPECT_EQ(PixelAtWorld(0, 0), kRed);
    items[10]->gameObject()->SetActive(false);
    EXPECT_EQ(PixelAtWorld(0, 0), kGreen);

    UISprite* made = Sprite(pool, "Made", "White", 40, 40, Blue, 0);
    EXPECT_EQ(PixelAtWorld(0, 0), kBlue);
    GameObject::Destroy(made->gameObject());
    app.Step();
    EXPECT_EQ(PixelAtWorld(0, 0), kGreen);

    GameObject* elsewhere = GameObject::Create("Elsewhere", p);
    UISprite* moved = Sprite(elsewhere, "Moved", "White", 40, 40, Blue, 0);
    moved->transform().localPosition = {200, 0, 0};
    moved->gameObject()->SetActive(false);
    EXPECT_EQ(PixelAtWorld(200, 0), kBlack);
    moved->gameObject()->SetParent(pool);
    moved->gameObject()->SetActive(true);
    EXPECT_EQ(PixelAtWorld(200, 0), kBlue);
    items[21]->gameObject()->SetParent(elsewhere);
    items[21]->gameObject()->SetActive(false);
    EXPECT_EQ(PixelAtWorld(0, 0), kBlack);
}

TEST_F(DrawOrderTest, SlicedSpriteKeepsBordersAndFlipMirrors) {
    GameObject* p = Panel("Panel", 1);
    UISprite* frame = Sprite(p, "Frame", "Frame", 400, 200, glm::vec4(1), 0);
    frame->SetType(UISprite::Type::Sliced);
    // Borders stay 12 px wide whatever the size: dark edge at 1 px in, light centre at 20 px in.
    EXPECT_EQ(PixelAtWorld(-199, 0), 0x14285AFFu);
    EXPECT_EQ(PixelAtWorld(-192, 0) >> 8, 0x3C6EC8u);
    EXPECT_EQ(PixelAtWorld(-180, 0) >> 8, 0xEBF0FAu);
    EXPECT_EQ(frame->gameObject()->GetComponent<UISprite>()->GetAtlasSprite()->name, "Frame");

    frame->SetType(UISprite::Type::Simple);
    frame->SetSpriteName("Arrow");
    frame->SetDimensions(64, 64);
    // Above the shaft only the arrow head has pixels: on the right, or on the left when flipped.
    EXPECT_EQ(PixelAtWorld(12, 12) >> 8, 0xFFFFFFu);
    EXPECT_EQ(PixelAtWorld(-13, 12) >> 8, 0u);
    frame->SetFlip(UISprite::Flip::Horizontally);
    EXPECT_EQ(PixelAtWorld(12, 12) >> 8, 0u);
    EXPECT_EQ(PixelAtWorld(-13, 12) >> 8, 0xFFFFFFu);
}

TEST(LetterboxTest, FitsTheDesignAreaIntoPhoneAndTabletWindows) {
    struct Case {
        int w, h;
        float scale, x, y;
    } cases[] = {
        {720, 1280, 1.0f, 0, 0},    {1080, 1920, 1.5f, 0, 0},  // same aspect: no bars
        {1080, 2340, 1.5f, 0, 210},                            // taller: bars above and below
        {1536, 2048, 1.6f, 192, 0},                            // wider: bars left and right
        {2048, 1536, 1.2f, 592, 0},                            // landscape window
    };
    for (const Case& c : cases) {
        const ViewportFit l = ViewportFit::Fit(c.w, c.h);
        EXPECT_FLOAT_EQ(l.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(l.x, c.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(l.y, c.y) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(l.width, 720 * c.scale);
        EXPECT_FLOAT_EQ(l.height, 1280 * c.scale);
        // The window's centre is the design area's centre; its bar corner lies outside it.
        const glm::vec2 centre = l.WindowToDesign({c.w * 0.5f, c.h * 0.5f});
        EXPECT_NEAR(centre.x, 360, 1e-3);
        EXPECT_NEAR(centre.y, 640, 1e-3);
    }
}

namespace {
// The builder's tables follow the widgets it draws, not the object slots in
// use (objects and components alike, thousands while a scene loads): a widget
// gone gives its cached quads up, a hidden one keeps them for when it is back.
TEST_F(DrawOrderTest, CachedQuadsFollowTheWidgetsDrawn) {
    UIDrawBuilder builder;
    World& world = app.engine().world();
    GameObject* crowd = GameObject::Create("Crowd");
    crowd->SetActive(false);
    for (int i = 0; i < 3000; ++i) GameObject::Create("Plain", crowd);
    GameObject* p = Panel("Panel", 1);
    UISprite* a = Sprite(p, "A", "White", 40, 40, Red, 0);
    UISprite* b = Sprite(p, "B", "White", 40, 40, Green, 1);
    EXPECT_TRUE(builder.Build(world));
    EXPECT_EQ(builder.cachedWidgets(), 2u);
    EXPECT_EQ(builder.cachedQuads(), 2u);

    // A scene's worth of widgets comes and goes.
    GameObject* popup = Panel("Popup", 2);
    for (int i = 0; i < 50; ++i) Sprite(popup, "Item", "White", 10, 10, Red, i);
    EXPECT_TRUE(builder.Build(world));
    EXPECT_EQ(builder.cachedWidgets(), 52u);
    GameObject::Destroy(popup);
    app.Step();
    EXPECT_TRUE(builder.Build(world));
    EXPECT_EQ(builder.cachedWidgets(), 2u);
    EXPECT_EQ(builder.cachedQuads(), 2u);

    // Hidden, it keeps its quads and replays them when shown again.
    b->gameObject()->SetActive(false);
    EXPECT_TRUE(builder.Build(world));
    EXPECT_EQ(builder.cachedQuads(), 2u);
    b->gameObject()->SetActive(true);
    EXPECT_TRUE(builder.Build(world));
    EXPECT_EQ(builder.replayedCount(), 2u);
    EXPECT_EQ(builder.list().quadCount(), 2u);

    // Gone: its slot may come back as another widget, which draws its own quads.
    GameObject::Destroy(a->gameObject());
    app.Step();
    EXPECT_TRUE(builder.Build(world));
    EXPECT_EQ(builder.cachedWidgets(), 1u);
    UISprite* c = Sprite(p, "C", "White", 60, 60, Red, 2);
    EXPECT_TRUE(builder.Build(world));
    EXPECT_EQ(builder.cachedWidgets(), 2u);
    EXPECT_EQ(builder.list().quadCount(), 2u);
    EXPECT_EQ(builder.replayedCount(), 1u) << "only B replays";
    (void)c;
}
}  // namespace
