/*
 * Runs tweens, springs and a particle system on the fixture's simulated clock and checks
 * positions, colours and finish callbacks at chosen moments. Begin attaches an animation to an
 * object, the app's steps move it on, and a finite one reports its end once and disables itself.
 * Values on the way are compared with a tolerance because time advances in whole frames, while end
 * values must be exact. The last test also builds draw lists, since whether an endless animation
 * runs depends on its being drawn on screen.
 */
#include <cmath>

#include "engine/Time.h"
#include "engine/anim/ParticleSystem.h"
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/SpringMath.h"
#include "toolkit/SpringPosition.h"
#include "toolkit/Tweens.h"

using namespace toolkit_test;

class TweenTest : public ToolkitFixture {
  protected:
    // Each call makes another object under root with the same name, so tests tell them apart by
    // pointer.
    GameObject* Target() { return GameObject::Create("Target", root); }
};

TEST_F(TweenTest, EachTweenEndsOnItsValueAndCallsFinishOnce) {
    GameObject* go = Target();
    UISprite* sprite = Sprite(go, "S", "White", 10, 10, glm::vec4(1), 0);
    GameObject* s = sprite->gameObject();
    int finished = 0;
    TweenPosition::Begin(go, 0.5f, {100, -50, 0})->AddOnFinished([&] { ++finished; });
    TweenScale::Begin(go, 0.5f, {2, 2, 1})->AddOnFinished([&] { ++finished; });
    TweenRotation::Begin(go, 0.5f, glm::quat(glm::radians(glm::vec3(0, 0, 90))))->AddOnFinished([&] {
        ++finished;
    });
    // This tween and the next both write the sprite's colour, so whichever runs last in a frame
    // decides the alpha: 1 from the colour tween, not 0.25.
    TweenAlpha::Begin(s, 0.5f, 0.25f)->AddOnFinished([&] { ++finished; });
    TweenColor::Begin(s, 0.5f, {1, 0, 0, 1})->AddOnFinished([&] { ++finished; });

    app.RunSeconds(0.25f);
    EXPECT_NEAR(go->transform().localPosition.x, 50, 1);  // linear: halfway
    EXPECT_EQ(finished, 0);
    // The clock is now at 0.75 s, past the 0.5 s duration, so the exact comparisons below also
    // show that no tween overshoots.
    app.RunSeconds(0.5f);
    EXPECT_EQ(finished, 5);
    EXPECT_EQ(go->transform().localPosition, glm::vec3(100, -50, 0));
    EXPECT_EQ(go->transform().localScale, glm::vec3(2, 2, 1));
    EXPECT_NEAR(go->transform().localEulerAngles().z, 90, 0.01);
    EXPECT_EQ(sprite->color(), glm::vec4(1, 0, 0, 1));  // colour tween ran after the alpha tween
    EXPECT_FALSE(go->GetComponent<TweenPosition>()->enabled());
    // More time after the end must not raise the count again.
    app.RunSeconds(0.5f);
    EXPECT_EQ(finished, 5);
}

TEST_F(TweenTest, EasingDelayReverseAndReset) {
    for (auto m : {UITweener::Method::Linear, UITweener::Method::EaseIn, UITweener::Method::EaseOut,
                   UITweener::Method::EaseInOut, UITweener::Method::BounceIn, UITweener::Method::BounceOut}) {
        EXPECT_NEAR(UITweener::Ease(m, 0), 0, 1e-5);
        EXPECT_NEAR(UITweener::Ease(m, 1), 1, 1e-5);
    }
    EXPECT_LT(UITweener::Ease(UITweener::Method::EaseIn, 0.5f), 0.5f);
    EXPECT_GT(UITweener::Ease(UITweener::Method::EaseOut, 0.5f), 0.5f);
    EXPECT_NEAR(UITweener::Ease(UITweener::Method::EaseInOut, 0.5f), 0.5f, 1e-5);

    GameObject* go = Target();
    TweenPosition* t = TweenPosition::Begin(go, 1.0f, {100, 0, 0});
    // Setting the delay after Begin still works, as no frame has run yet. The first half second is
    // spent waiting and the next covers half of the one second duration, hence 50.
    t->delay = 0.5f;
    app.RunSeconds(0.5f);
    EXPECT_NEAR(go->transform().localPosition.x, 0, 0.01);  // still waiting
    app.RunSeconds(0.5f);
    EXPECT_NEAR(go->transform().localPosition.x, 50, 1);

    // Reverse from the middle goes back to the start and finishes there.
    bool done = false;
    t->SetOnFinished([&] { done = true; });
    // The way back from the middle takes about 0.5 s, so 0.6 s is enough only if the delay is not
    // waited for again.
    t->PlayReverse();
    app.RunSeconds(0.6f);
    EXPECT_TRUE(done);
    EXPECT_EQ(go->transform().localPosition.x, 0);

    // Forward again after a reset starts from the beginning, with its delay.
    t->PlayForward();
    t->ResetToBeginning();
    EXPECT_EQ(go->transform().localPosition.x, 0);
    // The delay of 0.5 s and the duration of 1 s need 1.5 s; the rest is margin for whole frames.
    app.RunSeconds(1.6f);
    EXPECT_EQ(go->transform().localPosition.x, 100);
}

TEST_F(TweenTest, LoopAndPingPongKeepRunningAndIgnoreTimeScale) {
    GameObject* a = Target();
    GameObject* b = Target();
    TweenPosition* loop = TweenPosition::Begin(a, 1.0f, {100, 0, 0});
    loop->style = UITweener::Style::Loop;
    TweenPosition* pong = TweenPosition::Begin(b, 1.0f, {100, 0, 0});
    pong->style = UITweener::Style::PingPong;
    // A quarter into the second round, the loop has restarted and stands at 25, while the
    // ping-pong is on its way back from 100 and stands at 75.
    app.RunSeconds(1.25f);
    EXPECT_NEAR(a->transform().localPosition.x, 25, 1.5);
    EXPECT_NEAR(b->transform().localPosition.x, 75, 1.5);
    EXPECT_TRUE(loop->enabled());
    EXPECT_TRUE(pong->enabled());

    // Tweens run on unscaled time unless told otherwise.
    Time::SetTimeScale(0.0f);
    TweenPosition* scaled = TweenPosition::Begin(Target(), 0.5f, {10, 0, 0});
    // With a time scale of 0 this tween sees no time pass and stays at its start, while the one
    // below keeps the default and finishes.
    scaled->ignoreTimeScale = false;
    TweenPosition* unscaled = TweenPosition::Begin(Target(), 0.5f, {10, 0, 0});
    app.RunSeconds(1.0f);
    EXPECT_EQ(scaled->gameObject()->transform().localPosition.x, 0);
    EXPECT_EQ(unscaled->gameObject()->transform().localPosition.x, 10);
    // The time scale is global, so leaving it at 0 would stop scaled time for whatever runs next
    // in the process.
    Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, InstantTweenShowsEndAtOnceAndStillReportsFinish) {
    GameObject* go = Target();
    int finished = 0;
    // The end value is applied inside Begin, but the callback waits for the next step; otherwise a
    // handler added to the returned tween would come too late.
    TweenScale::Begin(go, 0.0f, {0, 0, 0})->AddOnFinished([&] { ++finished; });
    EXPECT_EQ(go->transform().localScale, glm::vec3(0));
    app.Step();
    EXPECT_EQ(finished, 1);
}

TEST(SpringTest, FunctionsAreFrameRateIndependentAndConverge) {
    // Ten frames of 20 ms and five of 40 ms close the same share of the gap.
    float a = 0, b = 0;
    // Both loops cover 0.2 s. Simply moving by strength times frame time would give about 82.5 in
    // ten steps and 85.5 in five, well outside the tolerance.
    for (int i = 0; i < 10; ++i) a = Spring::SpringLerp(a, 100.0f, 8.0f, 0.02f);
    for (int i = 0; i < 5; ++i) b = Spring::SpringLerp(b, 100.0f, 8.0f, 0.04f);
    EXPECT_NEAR(a, b, 0.01f);
    EXPECT_GT(a, 0);
    EXPECT_LT(a, 100);
    EXPECT_EQ(Spring::SpringLerp(5.0f, 100.0f, 8.0f, 0.0f), 5.0f);

    // Dampening slows a velocity towards zero and moves less each time.
    glm::vec3 v(10, 0, 0);
    // The velocity is passed by reference and reduced by the call, while the result is the
    // movement for that frame. That is why two identical calls return different values.
    const glm::vec3 first = Spring::SpringDampen(v, 9.0f, 1.0f / 60.0f);
    const glm::vec3 second = Spring::SpringDampen(v, 9.0f, 1.0f / 60.0f);
    EXPECT_GT(first.x, second.x);
    EXPECT_GT(second.x, 0);
    // Ten seconds' worth of frames, called only for their effect on v.
    for (int i = 0; i < 600; ++i) Spring::SpringDampen(v, 9.0f, 1.0f / 60.0f);
    EXPECT_LT(v.x, 1e-4f);
}

TEST_F(TweenTest, SpringPositionArrivesAndFinishes) {
    GameObject* go = Target();
    int finished = 0;
    SpringPosition* sp = SpringPosition::Begin(go, {200, 100, 0}, 10.0f);
    sp->onFinished.push_back([&] { ++finished; });
    app.RunSeconds(0.1f);
    const float early = go->transform().localPosition.x;
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 200);
    // A spring closes a share of the gap each frame and would only come near its target, so the
    // exact comparison below needs it to settle on the target when it finishes.
    ASSERT_TRUE(app.StepUntil([&] { return finished > 0; }, 600));
    EXPECT_EQ(go->transform().localPosition, glm::vec3(200, 100, 0));
    EXPECT_FALSE(sp->enabled());
    app.Step(10);
    EXPECT_EQ(finished, 1);
}

// An endless tween or particle system off screen stands still and keeps no
// frames coming; back on screen, it goes on. A tween that ends (a popup sliding
// in from off screen) always runs.
TEST_F(TweenTest, EndlessAnimationsOffScreenStandStillUntilDrawnOnScreen) {
    GameObject* spinner = Target();
    // The sprite gives the tween's own object a drawn area that can be on or off screen.
    UISprite* own = spinner->AddComponent<UISprite>();
    own->SetDimensions(40, 40);
    TweenRotation* turn = TweenRotation::Begin(spinner, 2.0f, glm::quat(glm::radians(glm::vec3(0, 0, 90))));
    turn->style = UITweener::Style::Loop;
    GameObject* sparkles = GameObject::Create("Sparkles", root);
    auto* ps = sparkles->AddComponent<ParticleSystem>();
    ps->_looping = true;
    ps->_rateOverTime = 20;
    ps->Play();

    // A full frame is a step followed by building the draw list. Stepping alone would not renew
    // what is known about visibility.
    auto frame = [&] {
        app.Step();
        toolkit->CurrentDrawList();
    };
    auto angle = [&] { return spinner->transform().localEulerAngles().z; };
    // Two frames, so that at least one step follows a draw list built with the objects in their
    // current place; the same holds after each move below.
    frame();
    frame();
    EXPECT_EQ(app.engine().IdleSeconds(), 0.0) << "on screen: frames keep coming";
    const float before = angle();
    frame();
    EXPECT_NE(angle(), before);

    // The design area reaches 640 units above and below its centre, so 5000 is far outside either
    // way.
    spinner->transform().localPosition = {0, -5000, 0};
    sparkles->transform().localPosition = {0, 5000, 0};
    frame();
    frame();
    // Taken after the two settling frames, so that the ten frames below must leave all three
    // values untouched.
    const float still = angle();
    const int particles = ps->particleCount();
    const uint64_t rebuilds = toolkit->builder().rebuildCount();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(angle(), still);
    EXPECT_EQ(ps->particleCount(), particles);
    EXPECT_EQ(toolkit->builder().rebuildCount(), rebuilds) << "nothing changes";
    EXPECT_GT(app.engine().IdleSeconds(), 1e6) << "the loop may sleep";

    spinner->transform().localPosition = {0, 0, 0};
    sparkles->transform().localPosition = {0, 0, 0};
    frame();
    frame();
    EXPECT_NE(angle(), still) << "on screen again, it goes on";
    EXPECT_EQ(app.engine().IdleSeconds(), 0.0);

    GameObject* popup = Target();
    UISprite* panel = popup->AddComponent<UISprite>();
    panel->SetDimensions(100, 100);
    popup->transform().localPosition = {0, -3000, 0};
    // Draws the popup once off screen before its tween begins, the state in which an endless tween
    // would be held still.
    frame();
    TweenPosition::Begin(popup, 0.5f, {0, 0, 0});
    app.RunSeconds(0.6f);
    EXPECT_EQ(popup->transform().localPosition, glm::vec3(0)) << "a tween that ends runs off screen too";
}
