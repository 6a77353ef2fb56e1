// Drag-scrolled content with momentum and spring-back, and the pinch zooms,
// through the toolkit's touch routing and the desktop's two-finger gesture.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/TwoFingerGesture.h"
#include "tests/widgets/WidgetsFixture.h"
#include "widgets/DragScrollItem.h"
#include "widgets/PinchZoom.h"
#include "widgets/PinchZoom3D.h"
#include "widgets/ScrollItem.h"
#include "widgets/ScrollItemLayers.h"

using namespace widgets_test;

// A 400 x 400 clipping panel holding "Map" (800 x 800, the ScrollItem's
// target) with a "Pin" child that forwards its drags.
class ScrollItemTest : public WidgetsFixture {
  protected:
    void SetUp() override {
        WidgetsFixture::SetUp();
        GameObject* view = Panel("View", 1);
        panel = view->GetComponent<UIPanel>();
        panel->SetClipping(UIPanel::Clipping::SoftClip);
        panel->SetBaseClipRegion({0, 0, 400, 400});
        UISprite* map = Sprite(view, "Map", "Frame", 800, 800, glm::vec4(1));
        mapObj = map->gameObject();
        mapObj->AddComponent<BoxCollider>()->size = glm::vec3(800, 800, 0);
        UISprite* pin = Sprite(mapObj, "Pin", "Disc", 60, 60, glm::vec4(1, 0, 0, 1), 1);
        pin->gameObject()->AddComponent<BoxCollider>()->size = glm::vec3(60, 60, 0);
        pin->gameObject()->AddComponent<DragScrollItem>();
        item = mapObj->AddComponent<ScrollItem>();
        item->target = Handle<GameObject>(mapObj);
        app.engine().pollInput = [this, old = app.engine().pollInput](InputState& in) {
            if (old) old(in);
            gesture.Poll(in);
        };
        app.Step();
    }
    float X() const { return mapObj->transform().localPosition.x; }
    float Y() const { return mapObj->transform().localPosition.y; }
    // A drag from the pin's place (world) by `by` in `steps` moves, without lifting.
    void DragFromPin(glm::vec2 by, int steps) {
        const glm::vec2 start = At(X(), Y());
        Down(start);
        for (int i = 1; i <= steps; ++i) Move(start + by * (float(i) / float(steps)));
    }
    void Lift() {
        Queue([](InputState& in) {
            for (const Touch& t : in.touches())
                if (t.fingerId == 0) in.TouchUp(0, t.position);
        });
        app.Step();
    }

    UIPanel* panel = nullptr;
    GameObject* mapObj = nullptr;
    ScrollItem* item = nullptr;
    TwoFingerGesture gesture;
};

TEST_F(ScrollItemTest, ADragOnAForwardingChildMovesTheTargetAfterItsFirstDragEvent) {
    const glm::vec2 start = At(0, 0);
    Down(start);
    Move(start + glm::vec2(0, 20));  // past the drag threshold: the first drag event
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    Move(start + glm::vec2(0, 50));
    EXPECT_FLOAT_EQ(Y(), 30.0f);
    Move(start + glm::vec2(-10, 50));
    EXPECT_FLOAT_EQ(X(), -10.0f);
}

TEST_F(ScrollItemTest, WithoutDragEffectTheTargetStopsWhenTheFingerLifts) {
    item->dragEffect = ScrollItem::DragEffect::None;
    DragFromPin({0, 120}, 6);
    const float lifted = Y();
    Lift();
    app.Step(30);
    EXPECT_FLOAT_EQ(Y(), lifted);
}

TEST_F(ScrollItemTest, WithMomentumTheTargetGlidesSlowerAndSlowerUntilItStops) {
    item->dragEffect = ScrollItem::DragEffect::Momentum;
    DragFromPin({0, 120}, 6);
    const float lifted = Y();
    Lift();
    float last = Y(), lastStep = 1e9f;
    int gliding = 0;
    for (int i = 0; i < 600 && glm::length(item->mMomentum) > 0.0f; ++i) {
        app.Step();
        const float step = Y() - last;
        EXPECT_GE(step, 0.0f);
        EXPECT_LE(step, lastStep + 1.0f);  // whole-pixel rounding aside, never faster
        if (step > 0) ++gliding;
        lastStep = step;
        last = Y();
    }
    EXPECT_GT(Y(), lifted + 20.0f);
    EXPECT_GT(gliding, 5);
    EXPECT_LT(glm::length(item->mMomentum), 0.0001f);
    const float rest = Y();
    app.Step(30);
    EXPECT_FLOAT_EQ(Y(), rest);
}

TEST_F(ScrollItemTest, AHorizontalOnlyItemIgnoresVerticalFingerMovement) {
    item->scale = glm::vec3(1, 0, 0);
    DragFromPin({0, 150}, 5);
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    DragFromPin({-60, 150}, 5);
    Lift();
    EXPECT_LT(X(), -20.0f);
    EXPECT_FLOAT_EQ(Y(), 0.0f);
}

TEST_F(ScrollItemTest, RestrictedContentSpringsBackInsideThePanelAfterAFling) {
    item->restrictWithinPanel = true;
    DragFromPin({300, 0}, 10);  // the map's left edge (-400 + 300) leaves a gap inside the view (-200)
    EXPECT_GT(X(), 200.0f);
    Lift();
    app.RunSeconds(2.0f);
    // The 800-wide map covers the 400-wide view again: its centre lies within +-200.
    EXPECT_LE(X(), 200.5f);
    EXPECT_GE(X(), -200.5f);
    EXPECT_LT(glm::length(item->mMomentum), 0.0001f);
}

TEST_F(ScrollItemTest, TheWheelNudgesTheTargetByItsScrollMomentum) {
    item->scrollMomentum = glm::vec3(0, 100, 0);
    item->OnScroll(1.0f);
    app.Step(60);
    EXPECT_GT(Y(), 1.0f);  // a step away from the user moves the content up
}

TEST_F(ScrollItemTest, AParallaxLayerFollowsTheTargetInProportion) {
    GameObject* layer = GameObject::Create("Layer", mapObj);
    Sprite(layer, "Back", "White", 400, 400, glm::vec4(0.5f));
    layer->AddComponent<ScrollItemLayers>();
    app.Step();
    DragFromPin({-100, 0}, 5);
    Lift();
    app.RunSeconds(2.0f);  // the glide ends; the layer follows one frame behind
    // 400 / 800 of the target's position, times 1.1.
    EXPECT_NEAR(layer->transform().localPosition.x, X() * 0.5f * 1.1f, 0.01f);
}

class PinchZoomTest : public ScrollItemTest {
  protected:
    void SetUp() override {
        ScrollItemTest::SetUp();
        zoom = mapObj->AddComponent<PinchZoom>();
        item->_pinchZoom = Handle<PinchZoom>(zoom);
    }
    // Two fingers about the map's centre move apart by `spread` per frame for `frames` frames, then lift.
    void Pinch(float spread, int frames) {
        for (int i = 0; i < frames; ++i) {
            gesture.Spread(At(0, 0), spread);
            app.Step();
        }
        while (gesture.active()) app.Step();
    }
    PinchZoom* zoom = nullptr;
};

TEST_F(PinchZoomTest, PinchingOutStopsAtTheLargestScaleAndPinchingInAtTheSmallest) {
    struct Case {
        float from, spread, expected;
    } cases[] = {
        {1.75f, 20.0f, PinchZoom::MAX_SCALE},  // 1.75 + 0.08 is capped at 1.8
        {1.8f, 20.0f, PinchZoom::MAX_SCALE},
        {1.05f, -20.0f, PinchZoom::MIN_SCALE},  // 1.05 - 0.08 is held at 1.02
        {1.0f, 20.0f, 1.08f},
    };
    for (const Case& c : cases) {
        mapObj->transform().localScale = glm::vec3(c.from, c.from, 1);
        Pinch(c.spread, 2);  // down, then one move
        EXPECT_NEAR(mapObj->transform().localScale.x, c.expected, 1e-5f) << c.from << " " << c.spread;
        EXPECT_FLOAT_EQ(mapObj->transform().localScale.z, 1.0f);
        EXPECT_FALSE(zoom->IsScaling());  // the fingers lifted
    }
}

TEST_F(PinchZoomTest, LiftingTheFingersAtTheSmallestScaleKeepsIt) {
    mapObj->transform().localScale = glm::vec3(1.0f);
    Pinch(-10.0f, 3);  // 1.0 is not above 1.02: no step in, and the lift sets 1.02
    EXPECT_FLOAT_EQ(mapObj->transform().localScale.x, PinchZoom::MIN_SCALE);
}

TEST_F(PinchZoomTest, SingleFingerDragsDoNotMoveTheTargetWhilePinching) {
    for (int i = 0; i < 6; ++i) {
        gesture.Spread(At(0, 0), 30.0f);
        app.Step();
    }
    EXPECT_TRUE(zoom->IsScaling());
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    EXPECT_FALSE(item->mPressed);
    while (gesture.active()) app.Step();
    EXPECT_FALSE(zoom->IsScaling());
}

TEST(PinchZoom3DTest, TheFieldOfViewStaysBetweenThirtyAndSixty) {
    TestApp app;
    UIToolkit toolkit(app.engine());
    GameObject* go = GameObject::Create("Cam");
    auto* camera = go->AddComponent<Camera>();
    camera->fieldOfView = 45.0f;
    auto* zoom = go->AddComponent<PinchZoom3D>();
    zoom->Init(camera, nullptr);
    EXPECT_FLOAT_EQ(zoom->_defaultFieldOfView, 45.0f);
    float wheel = 0;
    app.engine().pollInput = [&](InputState& in) { in.MouseWheel({0, wheel}); };
    for (float w : {1.0f, 1.0f, 1.0f, -1.0f, -5.0f, -5.0f, 0.5f}) {
        wheel = w;
        app.Step();
        EXPECT_GE(camera->fieldOfView, 30.0f);
        EXPECT_LE(camera->fieldOfView, 60.0f);
    }
    EXPECT_FLOAT_EQ(camera->fieldOfView, 55.0f);  // 60, then half a step in

    TwoFingerGesture gesture;
    wheel = 0;
    app.engine().pollInput = [&](InputState& in) { gesture.Poll(in); };
    for (int i = 0; i < 10; ++i) {
        gesture.Spread({360, 640}, 40.0f);  // apart: zoom in, 8 degrees a frame
        app.Step();
    }
    EXPECT_FLOAT_EQ(camera->fieldOfView, 30.0f);
    EXPECT_TRUE(zoom->IsScaling());
    while (gesture.active()) app.Step();
    EXPECT_FALSE(zoom->IsScaling());
}
