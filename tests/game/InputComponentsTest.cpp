// The touch mark, the progress gauge and the slide input, driven by the
// engine's input in a headless app with the built-in resource tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/anim/Animation.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TemplateAsset.h"
#include "framework/AnimationSequence.h"
#include "game/IncreaseGauge.h"
#include "game/InputMark.h"
#include "game/SlideTouchInput.h"
#include "tests/support/AssetTreeApp.h"
#include "tests/support/LogCapture.h"
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/UILabel.h"
#include "toolkit/UISlider.h"
#include "toolkit/UISprite.h"

namespace {

using toolkit_test::ToolkitFixture;

// Feeds mouse, touch and wheel changes into the engine one frame at a time and checks the marks
// and slide commands that come out; the gauge tests reuse the same base but are driven by time
// alone. Mouse, MouseTo and Wheel each queue one change and step once, so a press, a move and a
// release reach the components in separate frames. Components are attached to fresh objects under
// the fixture's root, and results are read from their children, delegates or public fields.
class InputComponentsTest : public ToolkitFixture {
  protected:
    void Mouse(bool down, glm::vec2 p) {
        Queue([=](InputState& in) { in.MouseButton(0, down, p); });
        app.Step();
    }
    void MouseTo(glm::vec2 p) {
        Queue([=](InputState& in) { in.MouseMove(p); });
        app.Step();
    }
    void Wheel(float dy) {
        Queue([=](InputState& in) { in.MouseWheel({0, dy}); });
        app.Step();
    }
    // Leaves out null and destroyed children, so a mark that has removed itself is not counted
    // even if its object is still listed.
    std::vector<GameObject*> Marks(GameObject* parent) const {
        std::vector<GameObject*> out;
        for (size_t i = 0; i < parent->childCount(); ++i)
            if (GameObject* c = parent->GetChild(i); c && !c->IsDestroyed()) out.push_back(c);
        return out;
    }
};

// ---- touch mark ----

TEST_F(InputComponentsTest, MouseDownLeavesOneMarkAtThePointThatGoesWhenItsClipEnds) {
    GameObject* sceneRoot = GameObject::Create("Root", root);
    auto* mark = sceneRoot->AddComponent<InputMark>();
    ASSERT_TRUE(mark->_prefabMark) << "Common/InputTouch/Prefab_InputTouch";
    ASSERT_FALSE(mark->_useTouches) << "desktop: the mouse";

    Mouse(true, At(100, -200));
    // Marks become children of the object that carries the component, so counting the root's
    // children counts the marks.
    auto marks = Marks(sceneRoot);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(marks[0]->transform().position().x, 100, 1e-3);
    EXPECT_NEAR(marks[0]->transform().position().y, -200, 1e-3);
    auto* anim = marks[0]->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->IsPlaying(InputMark::kClip));
    EXPECT_NE(marks[0]->GetComponent<AnimationSequence>(), nullptr);

    app.Step(3);  // held: no new mark
    Mouse(false, At(100, -200));
    // The release adds no mark, and the first one is still playing its clip.
    EXPECT_EQ(Marks(sceneRoot).size(), 1u);

    app.RunSeconds(0.6f);
    EXPECT_TRUE(Marks(sceneRoot).empty()) << "the mark removes itself after FxDestroy";
}

TEST_F(InputComponentsTest, EveryTouchThatBeginsInAFrameGetsItsOwnMark) {
    GameObject* sceneRoot = GameObject::Create("Root", root);
    auto* mark = sceneRoot->AddComponent<InputMark>();
    mark->_useTouches = true;
    // Both touches begin in one queued change and so in one frame; handling only the first of them
    // would leave a single mark.
    Queue([](InputState& in) {
        in.TouchDown(1, At(-100, 0));
        in.TouchDown(2, At(150, 300));
    });
    app.Step();
    auto marks = Marks(sceneRoot);
    ASSERT_EQ(marks.size(), 2u);
    // Marks come in the order of the touches: the first has the x of touch 1, the second the y of
    // touch 2.
    EXPECT_NEAR(marks[0]->transform().position().x, -100, 1e-3);
    EXPECT_NEAR(marks[1]->transform().position().y, 300, 1e-3);

    Move(At(-90, 10), 1);  // moving and holding make no new marks
    app.Step();
    EXPECT_EQ(Marks(sceneRoot).size(), 2u);
    // The first two fingers are still held, so only the new touch adds a mark: 2 becomes 3.
    Down(At(0, 0), 3);
    EXPECT_EQ(Marks(sceneRoot).size(), 3u);
}

TEST(InputMarkMissingTest, WithoutTheTemplateTouchesAreLoggedOnceAndIgnored) {
    AssetTreeApp app;
    // Capturing starts before the component is added, because the failed load is logged while it
    // is being added.
    LogCapture log;
    GameObject* sceneRoot = GameObject::Create("Root");
    auto* mark = sceneRoot->AddComponent<InputMark>();
    EXPECT_FALSE(mark->_prefabMark);
    EXPECT_TRUE(log.Contains("Prefab_InputTouch"));
    // The button is reported down in both frames, yet no child may appear.
    app.engine().pollInput = [](InputState& in) { in.MouseButton(0, true, {10, 10}); };
    app.Step(2);
    EXPECT_EQ(sceneRoot->childCount(), 0u);
    EXPECT_EQ(mark->ShowMark({5, 5}), nullptr);
    app.engine().pollInput = nullptr;
}

// ---- slide input ----

struct SlideCase {
    // Horizontal travel from the start of the touch; negative is to the left.
    float dx;
    // The commands sent during the whole touch, empty when the travel does not exceed the width.
    std::vector<SlideTouchInput::Direction> expected;
};

TEST_F(InputComponentsTest, SwipesPastAFifthOfTheWidthSendOneCommandPerTouch) {
    using D = SlideTouchInput::Direction;
    GameObject* target = GameObject::Create("Target", root);
    SlideTouchInput* slide = SlideTouchInput::Add(target);
    EXPECT_EQ(SlideTouchInput::Add(target), slide) << "Add gets the existing one";
    // A fifth of a 720 wide screen: 720 / 5 = 144.
    EXPECT_FLOAT_EQ(slide->_rotateDeltaSensibilityWidth, 144.0f);
    std::vector<D> got;
    GameObject* from = nullptr;
    slide->SetDelegate([&](GameObject* o, D d) {
        from = o;
        got.push_back(d);
    });

    // The limit itself is excluded on both sides: 144 sends nothing, 145 sends one command, and so
    // does a long swipe of 400.
    const SlideCase cases[] = {
        {-144.0f, {}}, {144.0f, {}}, {-145.0f, {D::Left}}, {145.0f, {D::Right}}, {-400.0f, {D::Left}},
    };
    for (bool touches : {false, true}) {
        slide->_useTouches = touches;
        for (const SlideCase& c : cases) {
            got.clear();
            const glm::vec2 start = At(0, 0);
            // A swipe that sends a command goes on further in the same touch: nothing more is sent.
            const float end = c.expected.empty() ? c.dx : c.dx * 1.5f;
            // A travel of 145 goes on to 217.5 to show that no second command follows. A travel of
            // 144 is not stretched, since 216 would pass the limit and send one. The 5 pixels of
            // vertical drift in the first move must not matter.
            if (touches) {
                Down(start, 0);
                Move(start + glm::vec2(c.dx, 5), 0);
                Move(start + glm::vec2(end, 0), 0);
                Up(start + glm::vec2(end, 0), 0);
            } else {
                Mouse(true, start);
                MouseTo(start + glm::vec2(c.dx, 5));
                MouseTo(start + glm::vec2(end, 0));
                Mouse(false, start + glm::vec2(end, 0));
            }
            EXPECT_EQ(got, c.expected) << (touches ? "touch " : "mouse ") << c.dx;
            if (!c.expected.empty()) {
                EXPECT_EQ(from, target);
            }
            EXPECT_FALSE(slide->_isTouch) << "released: the next touch may send again";
        }
    }
}

TEST_F(InputComponentsTest, ExactlyTheWidthSendsNothingOnePixelMoreSendsOne) {
    using D = SlideTouchInput::Direction;
    SlideTouchInput* slide = SlideTouchInput::Add(GameObject::Create("Target", root));
    std::vector<D> got;
    slide->SetDelegate([&](GameObject*, D d) { got.push_back(d); });
    Mouse(true, At(0, 0));
    MouseTo(At(144, 0));
    EXPECT_TRUE(got.empty());
    // This move is one pixel long, yet it sends the command: travel is measured from where the
    // touch began, not from the previous move.
    MouseTo(At(145, 0));
    EXPECT_EQ(got, std::vector<D>{D::Right});
    // Now 300 to the left of the start, far enough for Left had the touch not already sent its
    // command.
    MouseTo(At(-300, 0));
    EXPECT_EQ(got.size(), 1u) << "one command per touch";
    Mouse(false, At(-300, 0));
}

TEST_F(InputComponentsTest, TheWheelTurnsLeftWhenUpAndRightWhenDown) {
    using D = SlideTouchInput::Direction;
    SlideTouchInput* slide = SlideTouchInput::Add(GameObject::Create("Target", root));
    std::vector<D> got;
    slide->SetDelegate([&](GameObject*, D d) { got.push_back(d); });
    Wheel(1);
    // Two notches in one frame still give one Right; the size of the turn is not a count of
    // commands.
    Wheel(-2);
    // A frame without wheel input, to show that the last turn is not sent again.
    app.Step();
    EXPECT_EQ(got, (std::vector<D>{D::Left, D::Right}));
}

// ---- gauge ----

class GaugeTest : public InputComponentsTest {
  protected:
    // Builds the gauge by hand: a slider whose foreground is a filled sprite, a label, and a
    // callback that counts its calls. The effect root is a separate object, so its children are
    // the effects and nothing else.
    void SetUp() override {
        InputComponentsTest::SetUp();
        bar = GameObject::Create("Gauge", root);
        GameObject* fg = GameObject::Create("Foreground", bar);
        fill = fg->AddComponent<UISprite>();
        fill->SetType(UISprite::Type::Filled);
        slider = bar->AddComponent<UISlider>();
        slider->foreground = Handle<GameObject>(fg);
        slider->SetValue(0.0f);
        label = GameObject::Create("Label", bar)->AddComponent<UILabel>();
        gauge = IncreaseGauge::Add(bar);
        gauge->SetLabel(label);
        gauge->SetCallback([this] { ++calls; });
        fxRoot = GameObject::Create("FxRoot", root);
    }
    GameObject* bar = nullptr;
    GameObject* fxRoot = nullptr;
    UISprite* fill = nullptr;
    UISlider* slider = nullptr;
    UILabel* label = nullptr;
    IncreaseGauge* gauge = nullptr;
    int calls = 0;
};

TEST_F(GaugeTest, NoRunsCallsBackAtOnce) {
    gauge->StartIncrease();
    EXPECT_EQ(calls, 1);
    // An index of -1 means that no run is going on.
    EXPECT_EQ(gauge->_index, -1);
    app.Step(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(GaugeTest, AFullRunEndsAtMaxWithTheFillEffectAndOneCallback) {
    auto prefab = AssetCast<TemplateAsset>(
        AssetDatabase::Current().Load("Common/InputTouch/Prefab_InputTouch", AssetKind::Template));
    ASSERT_TRUE(prefab);
    gauge->SetPrefab(fxRoot, prefab);
    // The values are start, end and maximum; this run ends at its maximum and so fills the bar.
    gauge->AddData({0, 100, 100});
    gauge->StartIncrease();
    EXPECT_EQ(gauge->_index, 0);

    // Half of the default run, which lasts about a second; the tolerance of 0.02 leaves room for
    // the frame steps.
    app.RunSeconds(0.5f);
    EXPECT_NEAR(slider->value(), 0.5f, 0.02f);
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.02f) << "the slider shows the value on its foreground";
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(fxRoot->childCount(), 0u);

    app.RunSeconds(0.6f);
    EXPECT_EQ(label->text(), "100/100");
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(gauge->_index, -1);
    ASSERT_EQ(fxRoot->childCount(), 1u);
    auto* anim = fxRoot->GetChild(0)->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_NE(anim->GetState(IncreaseGauge::kFxClip), nullptr);
    // Another second passes to catch a callback that repeats after the runs are over.
    app.RunSeconds(1.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(GaugeTest, RunsFollowEachOtherAndOnlyFullOnesPlayTheEffect) {
    auto prefab = AssetCast<TemplateAsset>(
        AssetDatabase::Current().Load("Common/InputTouch/Prefab_InputTouch", AssetKind::Template));
    gauge->SetPrefab(fxRoot, prefab);
    gauge->SetDuration(0.5f);
    gauge->AddData({1200, 2000, 2000});  // ends full
    gauge->AddData({0, 1500, 3000});     // ends half way
    gauge->StartIncrease();
    // Half of a 0.5 s run: 1200 + (2000 - 1200) / 2 = 1600.
    app.RunSeconds(0.25f);
    EXPECT_EQ(label->text(), "1,600/2,000") << "thousands separators, value truncated";
    // 0.55 s in total, so the first run has ended and left its effect, and the second is under
    // way.
    app.RunSeconds(0.3f);
    EXPECT_EQ(gauge->_index, 1);
    EXPECT_EQ(fxRoot->childCount(), 1u);
    app.RunSeconds(0.6f);
    // The label's second number is the run's end, not its maximum, while the slider uses the
    // maximum: 1500 / 3000 = 0.5.
    EXPECT_EQ(label->text(), "1,500/1,500");
    EXPECT_NEAR(slider->value(), 0.5f, 1e-4);
    EXPECT_EQ(fxRoot->childCount(), 1u) << "a run that does not fill the bar has no effect";
    EXPECT_EQ(calls, 1);
}

}  // namespace
