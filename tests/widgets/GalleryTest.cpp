// The scene "Widgets" loaded from its scene file and used as a person would:
// touches on the combo box, the radio group, the lists, the link, the pinch
// picture and the buttons. Screens at rest and after a fling of the page are
// compared with the references under tests/reference/ (QD_UPDATE_REFERENCE=1
// rewrites them; the pictures go to the temporary folder, QD_SHOT_DIR overrides).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/SceneLoader.h"
#include "engine/TwoFingerGesture.h"
#include "engine/backend/headless/HeadlessApp.h"
#include "platform/FakePlatform.h"
#include "platform/Platform.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestApp.h"
#include "toolkit/UILabel.h"
#include "toolkit/UIScrollView.h"
#include "toolkit/UISprite.h"
#include "toolkit/UIToolkit.h"
#include "widgets/TickStopTimer.h"
#include "widgets/WidgetGallery.h"

namespace {

// Runs the gallery without a window and feeds it touches. A test queues a change of the input
// state and steps one frame; during that frame the engine's poll callback applies the change, and
// the widgets react as they would to a finger.
class GalleryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The fakes go in before the scene is loaded, so the widgets meet them from the start;
        // TearDown puts the desktop platform back for later tests.
        Platform::UseFakes();
        toolkit = std::make_unique<UIToolkit>(app.engine());
        headless = std::make_unique<HeadlessApp>(app.engine(), toolkit.get());
        app.engine().pollInput = [this](InputState& in) {
            // The queue is taken over and emptied before its functions run, so anything they queue
            // waits for the next poll. The explicit clear is needed because a moved-from vector
            // has no guaranteed content.
            auto pending = std::move(_pending);
            _pending.clear();
            for (auto& f : pending) f(in);
            gesture.Poll(in);
        };
        SceneManager::LoadSceneAsync("Widgets");
        // Gives the asynchronous load time to finish and the widgets time to settle. These 90
        // frames are 1.5 s, which the test of the vanishing block counts on.
        app.Step(90);
    }
    void TearDown() override {
        // The callback refers to this fixture, so it is removed first. The headless app was given
        // a plain pointer to the toolkit and therefore goes before it.
        app.engine().pollInput = nullptr;
        headless.reset();
        toolkit.reset();
        Platform::UseDesktop();
    }
    static GameObject* At(const std::string& path) {
        return GameObject::FindPath("Root/Page/Content/" + path);
    }
    static std::string Text(const std::string& path) {
        GameObject* o = At(path);
        UILabel* l = o ? o->GetComponent<UILabel>() : nullptr;
        return l ? l->text() : "<none>";
    }
    // Touch position of a world point, and of an object's centre.
    static glm::vec2 Touch(glm::vec3 w) { return {w.x + 360.0f, w.y + 640.0f}; }
    // The world origin lies at touch (360, 640), so the world point (250, 355) becomes (610, 995).
    static glm::vec2 Touch(GameObject* o) { return Touch(o->transform().position()); }
    // Each call uses up one frame, so consecutive calls reach the widgets as separate events in
    // order.
    void Input(std::function<void(InputState&)> f) {
        _pending.push_back(std::move(f));
        app.Step();
    }
    void Tap(glm::vec2 p) {
        // Press and release fall in different frames; put into one, the widgets might not see the
        // finger down at all.
        Input([=](InputState& in) { in.TouchDown(0, p); });
        Input([=](InputState& in) { in.TouchUp(0, p); });
    }
    // The step count sets the speed: 420 units in 5 steps move 84 per frame, and a fling takes its
    // momentum from that. The finger lifts where the last move ended. With lift false it stays
    // down.
    void Drag(glm::vec2 from, glm::vec2 by, int steps, bool lift = true) {
        Input([=](InputState& in) { in.TouchDown(0, from); });
        for (int i = 1; i <= steps; ++i)
            Input([=](InputState& in) { in.TouchMove(0, from + by * (float(i) / float(steps))); });
        if (lift) Input([=](InputState& in) { in.TouchUp(0, from + by); });
    }
    float PageY() const { return GameObject::FindPath("Root/Page")->transform().localPosition.y; }

    TestApp app;
    std::unique_ptr<UIToolkit> toolkit;
    std::unique_ptr<HeadlessApp> headless;
    TwoFingerGesture gesture;

  private:
    std::vector<std::function<void(InputState&)>> _pending;
};

TEST_F(GalleryTest, TheGalleryAtRestMatchesItsReference) {
    ASSERT_TRUE(GameObject::FindPath("Root")->GetComponent<WidgetGallery>());
    // The default choices are checked as text first, so a wrong one is reported by name and not
    // just as a difference between pictures.
    EXPECT_EQ(Text("Combo/Status"), "Chosen: English");
    EXPECT_EQ(Text("Radio/Status"), "Level: Normal");
    EXPECT_EQ(Text("List/View/Rows/Item 1/Label"), "Row 1");
    const std::string shot = ScreenshotPath("widget_gallery");
    ASSERT_TRUE(headless->SaveScreenshot(shot));
    ExpectMatchesReference(shot, "WidgetGallery", 2.0);
}

TEST_F(GalleryTest, AFlingOfThePageGlidesOnAndSettlesLowerDown) {
    // A quick flick upwards on the combo card's free space (the page's own drag area).
    Drag(Touch(glm::vec3(250, 355, 0)), {0, 420}, 5);
    // Read right after the finger lifts, so whatever is added later is the glide and not the drag.
    const float lifted = PageY();
    app.RunSeconds(3.0f);
    const float settled = PageY();
    EXPECT_GT(settled, lifted + 100.0f);  // the momentum carried it on
    app.Step(30);
    // Exact equality is meant: after 30 more frames the page must not have crept on by even a
    // fraction.
    EXPECT_FLOAT_EQ(PageY(), settled);  // and it came to rest
    const std::string shot = ScreenshotPath("widget_gallery_fling");
    ASSERT_TRUE(headless->SaveScreenshot(shot));
    ExpectMatchesReference(shot, "WidgetGalleryAfterFling", 2.0);
}

TEST_F(GalleryTest, TheComboBoxAndTheRadioGroupAnswerTaps) {
    Tap(Touch(At("Combo/Box/Current")));
    GameObject* list = At("Combo/Box/ComboList");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->activeInHierarchy());
    // One panel behind the four rows: the card below does not show between them.
    GameObject* back = list->Find("ListBack");
    ASSERT_NE(back, nullptr);
    const auto* panel = back->GetComponent<UISprite>();
    const auto* row = list->Find("0")->GetComponent<UISprite>();
    ASSERT_TRUE(panel && row);
    // The panel with the lower depth is drawn first, so the rows stay visible on top of it.
    EXPECT_LT(panel->depth(), row->depth());
    // A position is the centre of a widget, so half a row's height is added for the upper edge of
    // the first row and taken off for the lower edge of the last. The panel must reach both edges
    // or go past them.
    const float top = list->Find("0")->transform().position().y + row->height() / 2.0f;
    const float bottom = list->Find("3")->transform().position().y - row->height() / 2.0f;
    EXPECT_GE(back->transform().position().y + panel->height() / 2.0f, top);
    EXPECT_LE(back->transform().position().y - panel->height() / 2.0f, bottom);
    const std::string shot = ScreenshotPath("WidgetGalleryComboOpen");
    ASSERT_TRUE(headless->SaveScreenshot(shot));
    ExpectMatchesReference(shot, "WidgetGalleryComboOpen", 2.0);
    // The rows are named from 0, so "1" is the second entry, Korean. The choice has to reach the
    // status line and the box, and close the list.
    Tap(Touch(list->Find("1")));
    EXPECT_EQ(Text("Combo/Status"), "Chosen: Korean");
    EXPECT_EQ(Text("Combo/Box/Current/Label"), "Korean");
    EXPECT_FALSE(list->activeInHierarchy());

    Tap(Touch(At("Radio/Group/Hard/Button")));
    app.Step();
    EXPECT_EQ(Text("Radio/Status"), "Level: Hard");
    // The group must switch the old choice off as well as the new one on.
    EXPECT_TRUE(At("Radio/Group/Hard/On")->activeSelf());
    EXPECT_FALSE(At("Radio/Group/Normal/On")->activeSelf());
}

TEST_F(GalleryTest, TheRecycledListScrollsFarWithTheSameFewRows) {
    GameObject* rows = At("List/View/Rows");
    ASSERT_EQ(rows->childCount(), 7u);
    // Six drags of 200 units cover 1200 before any glide is added, enough to push the first rows
    // out of view so that they get reused.
    for (int fling = 0; fling < 6; ++fling) Drag(Touch(glm::vec3(0, -500, 0)), {0, 200}, 4);
    app.RunSeconds(2.0f);
    EXPECT_EQ(rows->childCount(), 7u);
    int highest = 0;
    for (size_t i = 0; i < rows->childCount(); ++i) {
        // Skips the four characters of "Row ", so "Row 16" gives 16. The highest number is
        // searched for because a recycled row can stand anywhere in the child order.
        const std::string t = rows->GetChild(i)->Find("Label")->GetComponent<UILabel>()->text();
        highest = std::max(highest, std::stoi(t.substr(4)));
    }
    EXPECT_GT(highest, 15);  // each of the seven rows has stood for at least two entries
}

TEST_F(GalleryTest, ThePictureZoomsWithTwoFingersAndTheLinkReportsItsAddress) {
    // Bring the lower sections into view.
    GameObject::FindPath("Root/Page")->GetComponent<UIScrollView>()->MoveRelative({0, 1150, 0});
    app.Step();
    GameObject* picture = At("Pinch/View/Picture");
    for (int i = 0; i < 4; ++i) {
        // Called again before each frame to keep the fingers spreading. The loop after it steps
        // until the gesture has ended, so no finger is left down when the link is tapped.
        gesture.Spread(Touch(picture), 30.0f);
        app.Step();
    }
    while (gesture.active()) app.Step();
    EXPECT_NEAR(picture->transform().localScale.x, 1.24f, 1e-4f);  // three moving frames of 0.08
    EXPECT_EQ(Text("Pinch/Status"), "Scale 1.24");

    GameObject* link = At("Link/Text");
    UILabel* label = link->GetComponent<UILabel>();
    // "rules" follows "Read the ": tap the middle of the word.
    label->SetText("Read the ");
    // The label itself measures the word: the width up to "rules" and the width including it.
    // Their mean is the word's middle, so widths of 100 and 150 would put the tap 125 from the
    // left edge.
    const float before = label->printedSize().x;
    label->SetText("Read the rules");
    const float after = label->printedSize().x;
    label->SetText(
        "Read the [u][2060e0][url=https://example.org/rules]rules[/url][-][/u] or "
        "[u][2060e0][url=https://example.org/help]ask for help[/url][-][/u].");
    // One frame passes with the new text in place before it is tapped.
    app.Step();
    const glm::vec3 left = link->transform().position();
    Tap(Touch(left + glm::vec3((before + after) * 0.5f, 0, 0)));
    EXPECT_EQ(Text("Link/Status"), "Link: https://example.org/rules");
    // Ten units from the left edge lies in "Read", outside both links, so the hint must replace
    // the address shown before.
    Tap(Touch(left + glm::vec3(10, 0, 0)));
    EXPECT_EQ(Text("Link/Status"), "Tap a blue link");
}

TEST_F(GalleryTest, TheVanishingBlockGoesAfterTwoSecondsAndComesBackOnAgain) {
    GameObject::FindPath("Root/Page")->GetComponent<UIScrollView>()->MoveRelative({0, 1650, 0});
    app.Step();
    GameObject* place = At("Small/Vanishing");
    ASSERT_TRUE(headless->SaveScreenshot(ScreenshotPath("widget_gallery_bottom")));  // for looking at
    app.RunSeconds(0.3f);  // 1.8 s since the scene started
    EXPECT_EQ(place->childCount(), 1u);
    app.RunSeconds(0.3f);
    // The block is removed from its parent, not just hidden, so the child count tells. By now
    // about 2.1 s have passed since the scene started.
    EXPECT_EQ(place->childCount(), 0u);
    Tap(Touch(At("Small/Buttons/Again")));
    // The button must bring back a single block, and the check below makes sure that it is also
    // visible.
    ASSERT_EQ(place->childCount(), 1u);
    EXPECT_TRUE(place->GetChild(0)->activeInHierarchy());
}

TEST_F(GalleryTest, TheStopwatchShowsItRunsItsStartTurnsIntoStopAndLapsKeepItRunning) {
    int now = 1000;
    // The stopwatch reads this variable instead of the real clock, so elapsed times are exact.
    // Ticks are milliseconds: from 1000 to 2250 is 1.25 seconds.
    TickStopTimer::tickSource = [&] { return now; };
    GameObject::FindPath("Root/Page")->GetComponent<UIScrollView>()->MoveRelative({0, 1650, 0});
    app.Step();
    EXPECT_EQ(Text("Small/Buttons/Start/Label"), "Start");
    // A tap on Lap before the start must leave the lap text empty and not use up a number: the
    // first real lap below is still Lap 1.
    Tap(Touch(At("Small/Buttons/Lap")));
    EXPECT_EQ(Text("Small/LapTime"), "") << "no lap while it stands still";
    Tap(Touch(At("Small/Buttons/Start")));
    EXPECT_EQ(Text("Small/Buttons/Start/Label"), "Stop");
    now += 1250;
    app.Step(2);
    EXPECT_EQ(Text("Small/Stopwatch"), "Elapsed Time : 1.25 Seconds") << "the display runs";
    Tap(Touch(At("Small/Buttons/Lap")));
    EXPECT_EQ(Text("Small/LapTime"), "Lap 1: 1.25 s");
    now += 500;
    // The clock stands at 2750, 1750 after the start, so the display counts from the start and not
    // from the lap.
    app.Step(2);
    EXPECT_EQ(Text("Small/Stopwatch"), "Elapsed Time : 1.75 Seconds") << "a lap does not freeze it";
    const std::string shot = ScreenshotPath("WidgetGalleryBottom");
    ASSERT_TRUE(headless->SaveScreenshot(shot));
    // The object keeps its name "Start" while its label reads "Stop". The clock does not move
    // during the tap, so it stops at 1.75.
    Tap(Touch(At("Small/Buttons/Start")));
    EXPECT_EQ(Text("Small/Buttons/Start/Label"), "Start");
    // A stopwatch still running would show 4.75 now.
    now += 3000;
    app.Step(2);
    EXPECT_EQ(Text("Small/Stopwatch"), "Elapsed Time : 1.75 Seconds") << "stopped, it keeps its time";
    // The source refers to the local variable now, so it is taken out before that variable goes
    // away.
    TickStopTimer::tickSource = nullptr;
}

}  // namespace
