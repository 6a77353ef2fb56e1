// What the engine reports as the time during which nothing will change, the
// figure a window front end sleeps on.
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "tests/support/TestApp.h"

namespace {

class Sleeper : public Component {
    QD_COMPONENT(Sleeper)
  public:
    float countdown = -1;  // counted in Update, reported through KeepAwake
    std::vector<double> firedAt;
    void Fire() { firedAt.push_back(Time::time()); }
    void Update() override {
        if (countdown < 0) return;
        countdown -= Time::deltaTime();
        if (countdown <= 0) {
            countdown = -1;
            Fire();
        } else {
            Time::KeepAwake(countdown);
        }
    }
};

Routine WaitThenFire(Sleeper* s, float seconds) {
    co_await WaitSeconds{seconds};
    s->Fire();
}

Routine WaitFrames(int* frames) {
    for (;;) {
        co_await NextFrame{};
        ++*frames;
    }
}

class IdleTest : public ::testing::Test {
  protected:
    TestApp app;
    Sleeper* sleeper = GameObject::Create("S")->AddComponent<Sleeper>();
    double Idle() { return app.engine().IdleSeconds(); }
};

TEST_F(IdleTest, EachKindOfPendingWorkBoundsTheRest) {
    app.Step();
    EXPECT_GT(Idle(), 1e6) << "nothing pending: the front end may sleep until an event";

    sleeper->Invoke(&Sleeper::Fire, 2.0f);
    EXPECT_NEAR(Idle(), 2.0, 1e-4);
    Time::SetTimeScale(0.5f);
    EXPECT_NEAR(Idle(), 4.0, 1e-4) << "scaled time runs at half speed";
    Time::SetTimeScale(0.0f);
    EXPECT_GT(Idle(), 1e6) << "scaled time stands still";
    Time::SetTimeScale(1.0f);

    sleeper->StartRoutine(WaitThenFire(sleeper, 0.75f));
    EXPECT_NEAR(Idle(), 0.75, 1e-4);

    sleeper->countdown = 0.5f;
    app.Step();
    EXPECT_NEAR(Idle(), 0.5 - TestApp::kFrame, 1e-4) << "a countdown in Update";

    int frames = 0;
    sleeper->StartRoutine(WaitFrames(&frames));
    EXPECT_EQ(Idle(), 0.0) << "a routine waiting for the next frame";
}

TEST_F(IdleTest, SteppingByTheRestFiresEverythingOnTime) {
    // A front end that sleeps as long as it may, steps by the time slept up to a
    // frame before the due work, and lets that work run in a frame of its own.
    sleeper->Invoke(&Sleeper::Fire, 1.0f);
    sleeper->StartRoutine(WaitThenFire(sleeper, 2.5f));
    sleeper->countdown = 4.0f;
    const double start = Time::time();
    app.Step();
    for (int i = 0; i < 200 && sleeper->firedAt.size() < 3; ++i) {
        const double idle = Idle();
        const double step =
            idle > 2 * TestApp::kFrame ? std::min(idle, 10.0) - TestApp::kFrame : TestApp::kFrame;
        app.engine().Step(static_cast<float>(step));
    }
    ASSERT_EQ(sleeper->firedAt.size(), 3u);
    EXPECT_NEAR(sleeper->firedAt[0], 1.0, 0.01);
    EXPECT_NEAR(sleeper->firedAt[1], 2.5, 0.01);
    EXPECT_NEAR(sleeper->firedAt[2] - start, 4.0, 0.01);
    EXPECT_GT(Idle(), 1e6);
}

}  // namespace
