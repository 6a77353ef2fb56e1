/*
 * Checks a strip of grid children that slides left by one cell and then moves its first child to
 * the end, again and again. Starting it schedules Roll when there is more than one child and
 * switches on the tweener it was given; stopping undoes both. The tests read the child order as a
 * string and the strip's position at chosen moments of the cycle.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "framework/CycleAnimation.h"
#include "tests/support/TestApp.h"
#include "toolkit/Tweens.h"
#include "toolkit/UIGrid.h"

namespace {

class CycleAnimationTest : public ::testing::Test {
  protected:
    TestApp app;
    GameObject* strip = GameObject::Create("Banner");
    UIGrid* grid = strip->AddComponent<UIGrid>();

    // Joins the child names in sibling order, so one roll turns "ABC" into "BCA".
    std::string Order() const {
        std::string s;
        for (size_t i = 0; i < strip->childCount(); ++i) s += strip->GetChild(i)->name();
        return s;
    }
};

TEST_F(CycleAnimationTest, EverySixSecondsTheFirstChildBecomesTheLast) {
    grid->cellWidth = 286.0f;
    for (const char* n : {"A", "B", "C"}) GameObject::Create(n, strip);
    auto* cycle = strip->AddComponent<CycleAnimation>();
    app.Step();
    EXPECT_TRUE(cycle->_isLoop);
    EXPECT_FLOAT_EQ(strip->Find("B")->transform().localPosition.x, 286.0f) << "laid out at start";
    // The strip still rests just before 5 s. About 5.5 s is in the middle of the slide, and at
    // about 6.1 s the first roll is complete.
    app.RunSeconds(4.9f);
    EXPECT_EQ(Order(), "ABC");
    EXPECT_FLOAT_EQ(strip->transform().localPosition.x, 0.0f);
    app.RunSeconds(0.6f);  // half way through the slide
    EXPECT_LT(strip->transform().localPosition.x, -50.0f);
    EXPECT_GT(strip->transform().localPosition.x, -286.0f);
    app.RunSeconds(0.6f);
    EXPECT_EQ(Order(), "BCA");
    // The strip jumps back to 0 as the order changes. The grid places the children anew, so A
    // stands in the third cell at 2 * 286 = 572.
    EXPECT_FLOAT_EQ(strip->transform().localPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(strip->Find("A")->transform().localPosition.x, 2 * 286.0f);
    app.RunSeconds(6.0f);
    EXPECT_EQ(Order(), "CAB");
}

TEST_F(CycleAnimationTest, OneChildDoesNotRollAndStopCancels) {
    GameObject::Create("A", strip);
    auto* cycle = strip->AddComponent<CycleAnimation>();
    app.Step();
    EXPECT_FALSE(cycle->_isLoop);
    EXPECT_FALSE(cycle->IsInvoking(&CycleAnimation::Roll));

    GameObject::Create("B", strip);
    GameObject* holder = GameObject::Create("TweenHolder");
    auto* tween = holder->AddComponent<TweenScale>();
    // Switched off first, so that being enabled afterwards can be put down to StartAnim.
    tween->SetEnabled(false);
    cycle->_twenner = Handle<UITweener>(tween);
    // Called by hand because the component had already started with one child and scheduled
    // nothing.
    cycle->StartAnim();
    EXPECT_TRUE(tween->enabled());
    EXPECT_TRUE(cycle->IsInvoking(&CycleAnimation::Roll));
    cycle->StartAnim();  // no second scheduled roll
    cycle->StopAnim();
    EXPECT_FALSE(tween->enabled());
    EXPECT_FALSE(cycle->IsInvoking(&CycleAnimation::Roll));
    // Longer than a full cycle, so a roll left over from either start would have changed the
    // order.
    app.RunSeconds(7.0f);
    EXPECT_EQ(Order(), "AB");
}

}  // namespace
