/*
 * Sends touches, drags and wheel turns through the camera and checks which object receives them,
 * with what events and in what order. Recorders log their callbacks as strings, so a test performs
 * a gesture and compares the list; lists are cleared between gestures because events pile up. The
 * target is chosen by panel depth first and widget depth second, while disabled buttons and
 * clipped areas are passed over. Gestures sent with Down, Move, Up and Tap are followed directly
 * by the checks, but input given to Queue needs an app.Step before its effect can be read.
 */
#include <string>
#include <vector>

#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/TouchHandler.h"
#include "toolkit/UIButton.h"

using namespace toolkit_test;

namespace {
// Records the events its object receives.
class Recorder : public Component, public TouchHandler {
    QD_COMPONENT(Recorder)
  public:
    std::vector<std::string> events;
    // Sum of the drag deltas. OnDrag adds no entry to events, so movement shows up here and
    // nowhere else, and clearing events leaves this total as it is.
    glm::vec2 dragged{0};
    // Switched on by a test to let this handler decide, during the drag, how the later release is
    // treated.
    bool cancelClickOnDrag = false;
    void OnPress(bool p) override { events.push_back(p ? "press" : "release"); }
    void OnClick() override { events.push_back("click"); }
    void OnDragStart() override { events.push_back("dragstart"); }
    void OnDrag(glm::vec2 d) override {
        dragged += d;
        // What a scroll view does: a drag decides by distance whether the release still clicks.
        if (cancelClickOnDrag)
            UICamera::currentTouch()->clickNotification = UICamera::ClickNotification::BasedOnDelta;
    }
    void OnDragEnd() override { events.push_back("dragend"); }
    // The cast drops the fraction, so a delta of 2 is logged as "scroll 2" and not with the six
    // decimals that to_string gives a float.
    void OnScroll(float d) override { events.push_back("scroll " + std::to_string(int(d))); }
};

class TouchRoutingTest : public ToolkitFixture {
  protected:
    // A touchable sprite at (x, y) of size w x h with a recorder.
    Recorder* Touchable(GameObject* parent, const char* name, float x, float y, int w, int h, int depth) {
        UISprite* s = Sprite(parent, name, "White", w, h, glm::vec4(1), depth);
        s->gameObject()->transform().localPosition = {x, y, 0};
        // No size is given to the collider here; the tests count on it covering the w x h sprite.
        s->gameObject()->AddComponent<BoxCollider>();
        return s->gameObject()->AddComponent<Recorder>();
    }
};
}  // namespace

TEST_F(TouchRoutingTest, TopPanelThenTopDepthCatchesTheTouch) {
    GameObject* low = Panel("Low", 1);
    GameObject* high = Panel("High", 2);
    // The low panel's widget has a far higher widget depth, but panels decide first.
    Recorder* underneath = Touchable(low, "Under", 0, 0, 200, 200, 50);
    Recorder* onTop = Touchable(high, "Over", 0, 0, 200, 200, 0);
    // Shares a panel with the widget of depth 50, so the second half can check that depth decides
    // within one panel.
    Recorder* sameLow = Touchable(low, "UnderLower", 0, 0, 200, 200, 10);
    Tap(At(0, 0));
    EXPECT_EQ(onTop->events, (std::vector<std::string>{"press", "release", "click"}));
    EXPECT_TRUE(underneath->events.empty());
    EXPECT_EQ(UICamera::lastHit(), onTop->gameObject());

    // Outside the top panel's widget but inside both low ones: the higher widget depth wins.
    onTop->gameObject()->transform().localPosition = {500, 0, 0};
    // At x = 500 the 200 wide widget spans 400 to 600 and no longer covers the centre.
    Tap(At(0, 0));
    EXPECT_EQ(underneath->events, (std::vector<std::string>{"press", "release", "click"}));
    EXPECT_TRUE(sameLow->events.empty());
    // A touch beside every collider hits nothing.
    Tap(At(-300, 500));
    // A miss replaces the previous hit with null, so lastHit does not keep pointing at the object
    // touched before.
    EXPECT_EQ(UICamera::lastHit(), nullptr);
}

TEST_F(TouchRoutingTest, DisabledButtonLetsTouchesPassAndIsGreyed) {
    GameObject* panel = Panel("Panel", 1);
    // Larger than the button and beneath it at depth 0 against 5, so it shows whether a touch got
    // through.
    Recorder* below = Touchable(panel, "Below", 0, 0, 300, 300, 0);
    UISprite* sprite = Sprite(panel, "Button", "White", 100, 100, glm::vec4(1), 5);
    sprite->gameObject()->AddComponent<BoxCollider>();
    auto* button = sprite->gameObject()->AddComponent<UIButton>();
    int clicks = 0, sounds = 0;
    button->AddOnClick([&] { ++clicks; });
    // This hook is static and captures a local by reference, so it has to be cleared before the
    // test returns; otherwise a click in a later test would write to a dead variable.
    UIButton::clickSound = [&](UIButton&) { ++sounds; };

    Tap(At(0, 0));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sounds, 1);
    EXPECT_TRUE(below->events.empty());

    button->SetIsEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(sprite->color(), button->disabledColor);
    Tap(At(0, 0));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sounds, 1);
    // The widget below gets the complete sequence, so a disabled button takes no part of the
    // gesture, not even the press.
    EXPECT_EQ(below->events, (std::vector<std::string>{"press", "release", "click"}));

    button->SetIsEnabled(true);
    EXPECT_EQ(sprite->color(), button->defaultColor);
    Tap(At(0, 0));
    EXPECT_EQ(clicks, 2);
    UIButton::clickSound = nullptr;
}

TEST_F(TouchRoutingTest, PressedColourWhileHeld) {
    GameObject* panel = Panel("Panel", 1);
    UISprite* sprite = Sprite(panel, "Button", "White", 100, 100, glm::vec4(1, 1, 1, 1), 5);
    sprite->gameObject()->AddComponent<BoxCollider>();
    auto* button = sprite->gameObject()->AddComponent<UIButton>();
    // Down and Up are sent separately here so the colour can be read while the finger is still
    // held.
    Down(At(0, 0));
    EXPECT_EQ(sprite->color(), button->pressedColor);
    Up(At(0, 0));
    EXPECT_EQ(sprite->color(), glm::vec4(1));
}

TEST_F(TouchRoutingTest, ClickVersusDrag) {
    GameObject* panel = Panel("Panel", 1);
    Recorder* r = Touchable(panel, "Target", 0, 0, 400, 400, 0);

    // A small wobble is still a click.
    Down(At(0, 0));
    // About 2.2 units from the press point, which is too little to start a drag: no dragstart is
    // logged.
    Move(At(2, 1));
    Up(At(2, 1));
    EXPECT_EQ(r->events, (std::vector<std::string>{"press", "release", "click"}));

    // A drag delivers its movement; released on the object, the click still comes by default.
    r->events.clear();
    Down(At(0, 0));
    Move(At(30, 0));
    Move(At(60, 10));
    Up(At(60, 10));
    // On release the order is release, dragend, click, so a handler hears that the drag is over
    // before the click arrives.
    EXPECT_EQ(r->events, (std::vector<std::string>{"press", "dragstart", "release", "dragend", "click"}));
    // Deltas of (30, 0) and (30, 10) add up to the full distance from the press. The earlier
    // wobble of (2, 1) would show here had it been delivered as a drag.
    EXPECT_EQ(r->dragged, glm::vec2(60, 10));

    // When a handler makes the click depend on distance, a long drag cancels it.
    r->events.clear();
    r->cancelClickOnDrag = true;
    Down(At(0, 0));
    // OnDrag runs during this move and changes the click rule before the release is handled, so
    // the 80 units count against the click.
    Move(At(80, 0));
    Up(At(80, 0));
    EXPECT_EQ(r->events, (std::vector<std::string>{"press", "dragstart", "release", "dragend"}));

    // Released away from the pressed object: release, but no click.
    r->events.clear();
    r->cancelClickOnDrag = false;
    Down(At(0, 0));
    // The target reaches 200 from the centre, so (300, 300) is outside it. There is no Move in
    // between, yet the jump itself still counts as a drag and gives dragstart and dragend.
    Up(At(300, 300));
    EXPECT_EQ(r->events, (std::vector<std::string>{"press", "dragstart", "release", "dragend"}));
}

TEST_F(TouchRoutingTest, ClippedPartOfAPanelIsNotTouchable) {
    GameObject* list = Panel("List", 1);
    auto* panel = list->GetComponent<UIPanel>();
    panel->SetClipping(UIPanel::Clipping::SoftClip);
    // Centre and size: the visible part runs from -100 to 100 on both axes, while the second
    // widget covers y from 200 to 300 and lies wholly outside.
    panel->SetBaseClipRegion({0, 0, 200, 200});
    Recorder* inside = Touchable(list, "Inside", 0, 0, 100, 100, 0);
    Recorder* outside = Touchable(list, "Outside", 0, 250, 100, 100, 0);
    Tap(At(0, 0));
    Tap(At(0, 250));
    EXPECT_EQ(inside->events.size(), 3u);
    EXPECT_TRUE(outside->events.empty());
}

TEST_F(TouchRoutingTest, EventsReachEveryHandlerOnTheObjectAndWheelScrolls) {
    GameObject* panel = Panel("Panel", 1);
    Recorder* first = Touchable(panel, "Target", 0, 0, 100, 100, 0);
    auto* second = first->gameObject()->AddComponent<Recorder>();
    auto* disabled = first->gameObject()->AddComponent<Recorder>();
    disabled->SetEnabled(false);
    Tap(At(0, 0));
    EXPECT_EQ(first->events.size(), 3u);
    EXPECT_EQ(second->events.size(), 3u);
    EXPECT_TRUE(disabled->events.empty());

    // Down and up between two frames is still a tap.
    first->events.clear();
    // Both calls land in one frame, so the camera never sees a frame with the finger held and must
    // still report the complete tap.
    Queue([](InputState& in) {
        in.TouchDown(0, At(0, 0));
        in.TouchUp(0, At(0, 0));
    });
    app.Step();
    EXPECT_EQ(first->events, (std::vector<std::string>{"press", "release", "click"}));

    first->events.clear();
    Queue([](InputState& in) {
        // The middle of the 720 x 1280 design area, which is over the target.
        in.MouseMove({360, 640});
        in.MouseWheel({0, 2});
    });
    app.Step();
    EXPECT_EQ(first->events, (std::vector<std::string>{"scroll 2"}));
}

TEST_F(TouchRoutingTest, SingleTouchModeIgnoresSecondFinger) {
    GameObject* panel = Panel("Panel", 1);
    Recorder* a = Touchable(panel, "A", -200, 0, 100, 100, 0);
    Recorder* b = Touchable(panel, "B", 200, 0, 100, 100, 0);
    camera->allowMultiTouch = false;
    Queue([](InputState& in) {
        in.TouchDown(0, At(-200, 0));
        in.TouchDown(1, At(200, 0));
    });
    app.Step();
    EXPECT_EQ(a->events, (std::vector<std::string>{"press"}));
    EXPECT_TRUE(b->events.empty());

    camera->allowMultiTouch = true;
    // Fingers 0 and 1 have not been lifted. A new id is used so that the press on B belongs to a
    // touch that begins with multi-touch already on.
    Queue([](InputState& in) { in.TouchDown(2, At(200, 0)); });
    app.Step();
    EXPECT_EQ(b->events, (std::vector<std::string>{"press"}));
    EXPECT_EQ(UICamera::currentTouchID(), 2);
}
