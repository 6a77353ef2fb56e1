/*
 * Checks the message boxes, the short messages that close themselves and the hidden text input on
 * a headless app. A box shown goes on top of a stack with its own depth; the back key or
 * CloseTopMsg presses a button of the newest one, and its callback, if given, decides whether it
 * closes. A closed box leaves the list at once, but its objects may live on until the close clip
 * ends, so tests keep handles to them. Taps and the back key take different ways in: taps are held
 * back while a box opens, the back key is not.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "framework/InstanceInput.h"
#include "framework/InstanceMsg.h"
#include "framework/MsgBox.h"
#include "framework/PopupManager.h"
#include "tests/framework/FrameworkFixture.h"
#include "toolkit/UIButton.h"

namespace {

using Type = MsgBox::MSGBOXTYPE;

class MsgBoxTest : public FrameworkTest {
  protected:
    // The scene is opened before the box manager is first asked for, so the boxes are shown over a
    // loaded scene.
    void SetUp() override {
        FrameworkTest::SetUp();
        Open("A");
        boxes = MsgBox::Instance();
    }
    static int DepthOf(GameObject* o) { return o->GetComponent<UIPanel>()->depth(); }
    static std::string Text(GameObject* o, const char* path) {
        return o->Find(path)->GetComponent<UILabel>()->text();
    }
    MsgBox* boxes = nullptr;
};

TEST_F(MsgBoxTest, BoxesStackAboveEverythingAndBackClosesTheNewestFirst) {
    GameObject* first = boxes->Show(Type::MsgBox_One, std::string("first"));
    GameObject* second = boxes->Show(Type::MsgBox_One, std::string("second"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(boxes->gameObject()->name(), "MsgBoxRoot");
    EXPECT_EQ(first->name(), "Msg_MsgBox_One");
    EXPECT_EQ(first->parent()->name(), "Popup_MsgBox_One_Parent");
    // Depths start at 100000 and rise by 10 for each box, while the parent lies one below its box.
    // The second box gets 100010 and the next would get 100020.
    EXPECT_EQ(DepthOf(first), 100000);
    EXPECT_EQ(DepthOf(first->parent()), 99999);
    EXPECT_EQ(DepthOf(second), 100010);
    EXPECT_EQ(Text(second, "Msg"), "second");
    EXPECT_EQ(boxes->GetNextPopupDepth(), 100020);

    // Boxes closed by the key are destroyed later, after which the raw pointers could not be used.
    Handle<GameObject> firstBox(first), secondBox(second);
    PressBack();
    // The list is down to one box straight after the press, though the second box's object is not
    // gone until its clip has run.
    EXPECT_EQ(boxes->CheckOpenPopupCount(), 1);
    EXPECT_EQ(boxes->openBoxes().back().Get(), first);
    app.RunSeconds(0.5f);
    EXPECT_FALSE(secondBox);
    EXPECT_TRUE(firstBox);
    PressBack();
    EXPECT_FALSE(boxes->IsMsgBoxOpen());
    // With the stack empty the depth starts again from its base.
    EXPECT_EQ(boxes->GetNextPopupDepth(), 100000);
}

TEST_F(MsgBoxTest, OneButtonBoxWithoutCallbackClosesWithTheCloseClip) {
    GameObject* box = boxes->Show(Type::MsgBox_One, std::string("hi"));
    // Watches the parent, since closing removes the holder along with the box inside it.
    Handle<GameObject> holder(box->parent());
    // The box waits far off screen until the first step, which moves it into place and starts the
    // open clip.
    EXPECT_FLOAT_EQ(box->transform().localPosition.y, 5000.0f);
    app.Step();
    EXPECT_FLOAT_EQ(box->transform().localPosition.y, 0.0f);
    EXPECT_TRUE(box->GetComponent<Animation>()->IsPlaying("Open"));
    app.RunSeconds(0.5f);

    EXPECT_TRUE(boxes->CloseTopMsg());
    // No longer counted as open while the close clip still plays, so a further back press would
    // not find it.
    EXPECT_FALSE(boxes->CheckOpenPopup());
    EXPECT_TRUE(box->GetComponent<Animation>()->IsPlaying("Close"));
    EXPECT_TRUE(holder);
    app.RunSeconds(0.3f);
    EXPECT_FALSE(holder);
    EXPECT_FALSE(boxes->CloseTopMsg());  // nothing open
}

TEST_F(MsgBoxTest, TwoButtonBoxGivesTheCallbackTheCloseButton) {
    std::vector<std::string> clicks;
    GameObject* shown = nullptr;
    GameObject* box =
        boxes->Show(Type::MsgBox_Two, std::string("sure?"), [&](GameObject* b, GameObject* btn) {
            shown = b;
            clicks.push_back(btn->name());
        });
    // True means the key was used, not that the box has closed. Here the callback does nothing but
    // record the click.
    EXPECT_TRUE(boxes->CloseTopMsg());
    EXPECT_EQ(shown, box);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Close"}));
    // The callback decides: the box stays, and the back key presses again.
    EXPECT_TRUE(boxes->IsMsgBoxOpen());
    EXPECT_TRUE(boxes->CloseTopMsg());
    EXPECT_EQ(clicks.size(), 2u);
    // Runs the stored handler directly and so goes round the wait that OnClick imposes on taps.
    box->Find("Background/Yes")->GetComponent<UIButton>()->onClick.front()();
    EXPECT_EQ(clicks.back(), "Yes");
    boxes->Close(box, true, MsgBox::PopupAnimation::Close);
    EXPECT_FALSE(boxes->IsMsgBoxOpen());
    // No frame has passed since Close, so with these arguments the box is destroyed at once.
    EXPECT_TRUE(box->IsDestroyed());
}

TEST_F(MsgBoxTest, TapsReachButtonsOnlyAfterTheOpenClipAndNotInTheFrameShown) {
    std::vector<std::string> clicks;
    auto record = [&](GameObject*, GameObject* btn) { clicks.push_back(btn->name()); };
    GameObject* box = boxes->Show(Type::MsgBox_Two, std::string("sure?"), record);
    UIButton* yes = box->Find("Background/Yes")->GetComponent<UIButton>();
    yes->OnClick();  // a tap, as the camera delivers it: the one that opened the box
    app.Step(3);
    ASSERT_TRUE(box->GetComponent<Animation>()->IsPlaying("Open"));
    yes->OnClick();
    EXPECT_TRUE(clicks.empty()) << "no tap lands while the box grows in";
    // Waits for the clip itself instead of a fixed time, with 120 frames as the limit so a stuck
    // clip fails the test.
    ASSERT_TRUE(app.StepUntil([&] { return !box->GetComponent<Animation>()->IsPlaying("Open"); }, 120));
    yes->OnClick();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Yes"}));

    // Without an open clip: only the frame it was shown is held back.
    GameObject* plain =
        boxes->Show(Type::MsgBox_Two, std::string("now?"), record, MsgBox::PopupAnimation::None);
    // With no open clip the first tap, in the same frame as Show, is dropped. After two steps the
    // same button works.
    UIButton* close = plain->Find("Background/Close")->GetComponent<UIButton>();
    close->OnClick();
    EXPECT_EQ(clicks.size(), 1u) << "the tap that opened it";
    app.Step(2);
    close->OnClick();
    EXPECT_EQ(clicks.back(), "Close");

    // The back key is not held back.
    boxes->Show(Type::MsgBox_Two, std::string("back?"), record);
    // Called in the very frame the box was shown, yet the callback gets its third click.
    EXPECT_TRUE(boxes->CloseTopMsg());
    EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(MsgBoxTest, IgnoreBackMarkerPassesTheKeyOnToPopupsAndScene) {
    // Must come before the first box of this type is shown, because the first asset stored under a
    // name is the one that stays.
    RegisterTemplate("Common/", "Prefab_MsgBox_Two",
                     "<Object name=\"T\"><Component type=\"MsgBoxIgnoreBackButton\"/>"
                     "<Object name=\"Msg\"><Component type=\"UILabel\"/></Object>"
                     "<Object name=\"Background\"><Object name=\"Close\"><Component type=\"UIButton\"/>"
                     "</Object></Object></Object>");
    boxes->Show(Type::MsgBox_Two, std::string("server error"));
    // False tells the caller that the key was not used, so it may go on to the popups and then to
    // the scene.
    EXPECT_FALSE(boxes->CloseTopMsg());
    PopupProbe* probe = PopupManager::Instance()->Show<PopupProbe>(PopupManager::PopupAnimation::Open, true);
    PressBack();
    EXPECT_EQ(probe->clicked, (std::vector<std::string>{"Back"}));
    EXPECT_TRUE(boxes->IsMsgBoxOpen());
    // With the popup gone, the next press has the scene as its receiver. The count of 1 below also
    // shows that the first press stopped at the popup.
    PopupManager::Instance()->CloseAllPopup();
    Scene()->backAnswer = false;
    PressBack();
    EXPECT_EQ(Scene()->backCalls, 1);
    EXPECT_TRUE(boxes->IsMsgBoxOpen());
}

TEST_F(MsgBoxTest, BoxWithoutTheExpectedButtonLeavesTheBackKeyAlone) {
    RegisterTemplate("Common/", "Prefab_MsgBox_One_Big",
                     "<Object name=\"T\"><Object name=\"Msg\"><Component type=\"UILabel\"/></Object>"
                     "<Object name=\"Background\"><Object name=\"Close\"><Component type=\"UIButton\"/>"
                     "</Object></Object></Object>");
    // Just the one-button type looks for "Yes". Both templates here have a "Close" and no "Yes",
    // so the same layout works for this type and fails for MsgBox_One.
    boxes->Show(Type::MsgBox_One_Big, std::string("big"));
    EXPECT_TRUE(boxes->CloseTopMsg());  // "Close" for every box but the one-button one
    RegisterTemplate("Common/", "Prefab_MsgBox_One",
                     "<Object name=\"T\"><Object name=\"Msg\"><Component type=\"UILabel\"/></Object>"
                     "<Object name=\"Background\"><Object name=\"Close\"><Component type=\"UIButton\"/>"
                     "</Object></Object></Object>");
    boxes->Show(Type::MsgBox_One, std::string("no yes button"));
    // The box is open but has no button to press, so the key is reported as unused.
    EXPECT_FALSE(boxes->CloseTopMsg());
}

TEST_F(MsgBoxTest, LabelsAndDepthCanBeChanged) {
    GameObject* two = boxes->Show(Type::MsgBox_Two, std::string("x"));
    boxes->ChangeLabelButton(two, std::string("Sure"), std::string("Never"));
    EXPECT_EQ(Text(two, "Background/Yes/Label"), "Sure");
    EXPECT_EQ(Text(two, "Background/Close/Label"), "Never");
    GameObject* one = boxes->Show(Type::MsgBox_One, std::string("y"));
    // The one-button box has no label to change, and the call must pass without effect.
    boxes->ChangeLabelNo(one, std::string("ignored"));  // no Close button: nothing to change
    EXPECT_EQ(one->Find("Background/Close"), nullptr);
    boxes->ChangeDepth(one, 120000);
    EXPECT_EQ(DepthOf(one), 120000);
    EXPECT_EQ(DepthOf(one->parent()), 119999);
    // The next depth follows the changed one, 120000 + 10, and not the number of boxes. The parent
    // has kept its place one below.
    EXPECT_EQ(boxes->GetNextPopupDepth(), 120010);
    // A number is looked up as a text id, and an unknown id gives an empty label.
    boxes->ChangeLabelYes(one, 100012);  // the tables carry no texts here
    EXPECT_EQ(Text(one, "Background/Yes/Label"), "");
}

TEST_F(MsgBoxTest, InstantMessagesArePlacedStackedAndCloseThemselves) {
    InstanceMsg* msgs = InstanceMsg::Instance();
    ASSERT_EQ(msgs->gameObject()->name(), "InstanceMsg");
    struct Case {
        InstanceMsg::Position pos;
        const char* name;
        float y;
    };
    // Short messages have a depth range of their own, far below the boxes. It starts at 30000 and
    // grows by 5 per message, and the loop follows it to check each step.
    int depth = 30000;
    std::vector<Handle<GameObject>> holders;
    for (Case c : {Case{InstanceMsg::Position::Top, "Top", 236.0f},
                   Case{InstanceMsg::Position::Center, "Center", 0.0f},
                   Case{InstanceMsg::Position::Bottom, "Bottom", -236.0f}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(msgs->GetLastDepth(), depth);
        GameObject* msg = msgs->AddMsg(std::string("note ") + c.name, c.pos, 1.0f);
        ASSERT_NE(msg, nullptr);
        EXPECT_EQ(msg->name(), "Msg");
        EXPECT_EQ(msg->parent()->name(), c.name);
        EXPECT_FLOAT_EQ(msg->parent()->transform().localPosition.y, c.y);
        EXPECT_EQ(DepthOf(msg), depth);
        // The panel's render queue starts at the same number as its depth, so drawing order
        // follows the stacking.
        EXPECT_EQ(msg->GetComponent<UIPanel>()->startingRenderQueue(), depth);
        EXPECT_EQ(Text(msg, "Msg"), std::string("note ") + c.name);
        // The holder for the position is what goes last, so it is the object to watch.
        holders.emplace_back(msg->parent());
        depth += 5;
    }
    // Open (0.25 s), stay 1 s, close (0.3 s), then the position object goes.
    app.RunSeconds(1.4f);
    for (auto& h : holders) EXPECT_TRUE(h);
    app.RunSeconds(0.3f);
    for (auto& h : holders) EXPECT_FALSE(h);
    EXPECT_EQ(msgs->GetLastDepth(), 30000);
}

TEST_F(MsgBoxTest, HiddenInputIsOutOfSightAndLimited) {
    InstanceInput* input = InstanceInput::Instance();
    EXPECT_EQ(input->gameObject()->name(), "InstantInput");
    // Kept far outside the visible area, yet it can still be selected and take text.
    EXPECT_FLOAT_EQ(input->transform().localPosition.y, 5000.0f);
    ASSERT_NE(input->GetInput(), nullptr);
    EXPECT_EQ(input->GetInput()->characterLimit, 16);
    input->Select();
    EXPECT_TRUE(input->GetInput()->isSelected());
    int submits = 0;
    input->SetOnSubmit([&] { ++submits; });
    // Setting a handler replaces the one before it. Running the whole list gives 10; had both
    // stayed it would be 11.
    input->SetOnSubmit([&] { submits += 10; });
    for (auto& h : input->GetInput()->onSubmit) h();
    EXPECT_EQ(submits, 10);
    input->GetLabel()->SetText("typed");
    EXPECT_EQ(input->GetString(), "typed");
    // Clears the typed text, so the next use of the shared input starts empty.
    input->Reset();
    EXPECT_EQ(input->GetString(), "");
}

}  // namespace
