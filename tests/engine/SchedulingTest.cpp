/*
 * Checks when deferred work runs: delayed calls, coroutine routines, scene loads, pausing, random
 * streams and input phases. The scheduling tests queue something on a component, advance the
 * TestApp by a number of frames, and compare what the component or routine logged with what that
 * frame should have produced. Sixty steps make one second, so a delay of 0.5 s is 30 frames, and
 * the first step is frame 1. The generator and input tests drive their objects directly, while the
 * last test builds whole apps from a seed to compare their random streams.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/anim/ParticleSystem.h"
#include "tests/support/TestApp.h"

namespace {

// Logs its delayed calls with the frame they ran in, so one comparison checks order and timing
// together. The callbacks of a frame go to a separate log, which lets a routine tell which of them
// ran just before it resumed.
class Timer : public Component {
    QD_COMPONENT(Timer)
  public:
    std::vector<std::string> fired;
    void A() { fired.push_back("A@" + std::to_string(Time::frameCount())); }
    void B() { fired.push_back("B@" + std::to_string(Time::frameCount())); }
    // Schedules B from inside a delayed call that is itself running. With a delay of zero B is due
    // at once, which is the case that could otherwise loop within one frame.
    void Again() {
        fired.push_back("Again@" + std::to_string(Time::frameCount()));
        Invoke(&Timer::B, 0.0f);
    }
    void LateUpdate() override { phase.push_back("late"); }
    void OnGUI() override { phase.push_back("gui"); }
    std::vector<std::string> phase;
};

// Members are built in declaration order, so app must stay above timer: the object is created once
// the app exists. The timer pointer does not own its component and must not be used after a test
// destroys the object or loads another scene.
class SchedulingTest : public ::testing::Test {
  protected:
    TestApp app;
    Timer* timer = GameObject::Create("T")->AddComponent<Timer>();
};

// B is due after 0.1 s, which is 6 frames, and so logs B@6. A is cancelled while still pending,
// and the run that follows goes well past its 0.5 s to show that it stays silent.
TEST_F(SchedulingTest, DelayedCallsFireOnTimeCancelAndReport) {
    timer->Invoke(&Timer::A, 0.5f);
    timer->Invoke(&Timer::B, 0.1f);
    EXPECT_TRUE(timer->IsInvoking(&Timer::A));
    EXPECT_TRUE(timer->IsInvoking());
    app.Step(6);  // 0.1 s
    EXPECT_EQ(timer->fired, (std::vector<std::string>{"B@6"}));
    timer->CancelInvoke(&Timer::A);
    EXPECT_FALSE(timer->IsInvoking(&Timer::A));
    app.RunSeconds(1.0f);
    EXPECT_EQ(timer->fired.size(), 1u);
}

// Again runs in frame 1 and its zero-delay call to B must wait for frame 2, so a call that keeps
// rescheduling itself gets one turn a frame.
TEST_F(SchedulingTest, CallScheduledWhileRunningWaitsForNextFrame) {
    timer->Invoke(&Timer::Again, 0.0f);
    app.Step();
    EXPECT_EQ(timer->fired, (std::vector<std::string>{"Again@1"}));
    app.Step();
    EXPECT_EQ(timer->fired, (std::vector<std::string>{"Again@1", "B@2"}));
}

TEST_F(SchedulingTest, DelayedCallsDropWithTheirComponent) {
    timer->Invoke(&Timer::A, 0.1f);
    GameObject::Destroy(timer->gameObject());
    app.RunSeconds(0.5f);
    // The count is checked, not the log, because the component that held the log is gone.
    EXPECT_EQ(app.engine().invoker().Count(), 0u);
}

// With a time scale of 0 a whole second of frames adds nothing to the delay. Once the scale is
// back at 1, 0.2 s is enough for the 0.1 s call to fire, so it was held and not lost.
TEST_F(SchedulingTest, DelayedCallsUseScaledTime) {
    Time::SetTimeScale(0.0f);
    timer->Invoke(&Timer::A, 0.1f);
    app.RunSeconds(1.0f);
    EXPECT_TRUE(timer->fired.empty());
    Time::SetTimeScale(1.0f);
    app.RunSeconds(0.2f);
    EXPECT_EQ(timer->fired.size(), 1u);
}

// Logs the frame at each resumption. The phase log is passed by pointer so that its last entry is
// read when the routine wakes at the end of the frame, not when it was started.
Routine Waits(std::vector<std::string>* out, std::vector<std::string>* phase) {
    out->push_back("start@" + std::to_string(Time::frameCount()));
    co_await NextFrame{};
    out->push_back("next@" + std::to_string(Time::frameCount()));
    co_await WaitSeconds{0.5f};
    out->push_back("seconds@" + std::to_string(Time::frameCount()));
    co_await EndOfFrame{};
    out->push_back("end@" + std::to_string(Time::frameCount()) + ":" + phase->back());
}

TEST_F(SchedulingTest, RoutineAwaitablesResumeInTheirPhases) {
    std::vector<std::string> out;
    app.Step();  // frame 1
    // The routine runs up to its first co_await inside StartRoutine, so its first entry is there
    // before another step.
    timer->StartRoutine(Waits(&out, &timer->phase));
    EXPECT_EQ(out, (std::vector<std::string>{"start@1"}));
    app.Step();
    EXPECT_EQ(out.back(), "next@2");
    app.Step(30);  // 0.5 s after frame 2
    // The wait began in frame 2 and lasts 30 frames, so it ends in frame 32. EndOfFrame, awaited
    // during that frame, resumes in the same frame, which is why both entries are there after
    // these steps.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[2], "seconds@32");
    EXPECT_EQ(out.back(), "end@32:gui") << "end of frame comes after OnGUI of the same frame";
}

Routine Child(std::vector<std::string>* out) {
    out->push_back("child begins");
    co_await NextFrame{};
    co_await NextFrame{};
    out->push_back("child ends");
}

// Awaits a child routine, a predicate and an operation in turn. The flag comes as a pointer so
// that the predicate sees later changes to it, and the operation is shared so that the suspended
// routine keeps it alive.
Routine Parent(std::vector<std::string>* out, AsyncOperationPtr op, bool* flag) {
    co_await Child(out);
    out->push_back("parent after child");
    co_await WaitUntil{[flag] { return *flag; }};
    out->push_back("parent after predicate");
    co_await WaitFor{op};
    out->push_back("parent after operation");
}

TEST_F(SchedulingTest, AwaitingRoutinesPredicatesAndOperations) {
    std::vector<std::string> out;
    auto op = std::make_shared<AsyncOperation>();
    bool flag = false;
    RoutineId id = timer->StartRoutine(Parent(&out, op, &flag));
    // The child needs two frames to end; the third leaves the parent waiting on the predicate, as
    // the flag is still false.
    app.Step(3);
    EXPECT_EQ(out, (std::vector<std::string>{"child begins", "child ends", "parent after child"}));
    flag = true;
    app.Step();
    EXPECT_EQ(out.back(), "parent after predicate");
    // Further frames alone do not finish the routine, which stays registered until the operation
    // completes and a step resumes it.
    app.Step(3);
    EXPECT_TRUE(app.engine().routines().IsRunning(id));
    op->Complete();
    app.Step();
    EXPECT_EQ(out.back(), "parent after operation");
    EXPECT_FALSE(app.engine().routines().IsRunning(id));
}

// Counts destructions of the coroutine frames that hold it. The routines using it never finish by
// themselves, so the count rises only when a suspended frame is destroyed.
struct Guard {
    int* destroyed;
    ~Guard() { ++*destroyed; }
};

Routine Forever(int* destroyed) {
    Guard g{destroyed};
    for (;;) co_await NextFrame{};
}

Routine Nested(int* destroyed) {
    Guard g{destroyed};
    co_await Forever(destroyed);
}

// Deactivation must destroy the awaiting routine and the one it awaits, which gives 2. Activating
// the object again does not bring them back; a new routine, stopped by destroying the object,
// raises the count to 3.
TEST_F(SchedulingTest, RoutinesStopWhenObjectDeactivatedOrDestroyed) {
    int destroyed = 0;
    timer->StartRoutine(Nested(&destroyed));
    app.Step(2);
    timer->gameObject()->SetActive(false);
    app.Step();
    EXPECT_EQ(destroyed, 2) << "both nested frames unwound";
    timer->gameObject()->SetActive(true);
    timer->StartRoutine(Forever(&destroyed));
    GameObject::Destroy(timer->gameObject());
    app.Step();
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(app.engine().routines().Count(), 0u);
}

TEST_F(SchedulingTest, InactiveObjectCannotStartRoutine) {
    int destroyed = 0;
    timer->gameObject()->SetActive(false);
    // An id of 0 means that no routine was started.
    EXPECT_EQ(timer->StartRoutine(Forever(&destroyed)), 0u);
    EXPECT_EQ(app.engine().routines().Count(), 0u);
}

TEST_F(SchedulingTest, SceneLoadCompletesLaterAndKeepsOnlyKeptObjects) {
    app.engine().scenes().Register("Next", [] { GameObject::Create("NextRoot"); });
    GameObject* kept = GameObject::Create("Kept");
    kept->DontDestroyOnLoad();
    // Lets the level clock reach about one second, so that the value below 0.05 after the load
    // shows that it started again.
    app.RunSeconds(1.0f);
    auto op = SceneManager::LoadSceneAsync("Next");
    // The request alone changes nothing: the old scene's objects stay until the next step, which
    // swaps the scenes and completes the operation.
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(GameObject::FindRoot("T"), nullptr);
    app.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Next");
    EXPECT_EQ(GameObject::FindRoot("T"), nullptr);
    EXPECT_NE(GameObject::FindRoot("Kept"), nullptr);
    EXPECT_NE(GameObject::FindRoot("NextRoot"), nullptr);
    EXPECT_LT(Time::timeSinceLevelLoad(), 0.05);

    // An unknown scene still completes its operation, marked as failed, so a waiting caller is not
    // stuck, and the current scene stays active.
    auto bad = SceneManager::LoadSceneAsync("Nowhere");
    app.Step(2);
    EXPECT_TRUE(bad->isDone());
    EXPECT_TRUE(bad->failed());
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Next");
}

class Clocks : public Component {
    QD_COMPONENT(Clocks)
  public:
    float scaled = 0, unscaled = 0;
    std::vector<bool> pauses;
    void Update() override {
        scaled += Time::deltaTime();
        unscaled += Time::unscaledDeltaTime();
    }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

Routine WaitHalfSecond(bool* done) {
    co_await WaitSeconds{0.5f};
    *done = true;
}

// After 15 frames 0.25 s of each delay is left. The ten seconds away must add nothing, so 14 more
// frames reach about 0.483 s and nothing fires, while 16 reach about 0.517 s and both are done.
TEST_F(SchedulingTest, NothingRunsAndNoTimePassesWhileTheApplicationIsAway) {
    auto* clocks = timer->gameObject()->AddComponent<Clocks>();
    bool routineDone = false;
    timer->Invoke(&Timer::A, 0.5f);
    timer->StartRoutine(WaitHalfSecond(&routineDone));
    app.Step(15);  // a quarter of a second
    const TimeState before = app.engine().time();

    app.engine().SetPaused(true);
    app.RunSeconds(10.0f);
    EXPECT_TRUE(timer->fired.empty());
    EXPECT_FALSE(routineDone);
    EXPECT_EQ(app.engine().time().time, before.time);
    EXPECT_EQ(app.engine().time().unscaledTime, before.unscaledTime);
    EXPECT_EQ(app.engine().time().frameCount, before.frameCount);
    EXPECT_FLOAT_EQ(clocks->unscaled, 0.25f);

    app.engine().SetPaused(false);
    // Both notices have arrived before another step, so SetPaused delivers them itself.
    EXPECT_EQ(clocks->pauses, (std::vector<bool>{true, false}));
    app.Step(14);
    EXPECT_TRUE(timer->fired.empty()) << "the game goes on where it stopped";
    app.Step(2);
    EXPECT_EQ(timer->fired.size(), 1u);
    EXPECT_TRUE(routineDone);
    EXPECT_NEAR(clocks->scaled, 0.5f, 0.02f);
}

TEST(RandomTest, ForcedSeedRepeatsAndIgnoresGameSeeding) {
    RandomGenerator a, b;
    a.Force(7);
    b.Force(7);
    a.InitState(99);  // ignored: the forced seed wins
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));

    RandomGenerator free(1);
    // The upper bound of the integer range is exclusive, so 0 to 1 gives only 0. An empty or
    // reversed range gives its minimum: 3 to 3 gives 3, and 5 to 2 gives 5.
    struct Case {
        int min, max;
    } cases[] = {{0, 1}, {0, 3}, {-5, 5}, {3, 3}, {5, 2}};
    for (const Case& c : cases)
        for (int i = 0; i < 200; ++i) {
            int v = free.Range(c.min, c.max);
            if (c.max <= c.min)
                ASSERT_EQ(v, c.min);
            else
                ASSERT_TRUE(v >= c.min && v < c.max) << v;
        }
    for (int i = 0; i < 200; ++i) {
        float f = free.Range(-1.0f, 1.0f);
        ASSERT_TRUE(f >= -1.0f && f <= 1.0f);
    }
}

// The left mouse button acts as a touch. Began, Moved and Ended describe one frame, so NewFrame
// must come before each frame's events; an ended touch stays listed until the next NewFrame.
// Likewise keyDown holds for one frame, while key holds until release.
TEST(InputStateTest, TouchPhasesAdvanceFrameByFrame) {
    InputState in;
    in.NewFrame();
    in.MouseButton(0, true, {10, 20});
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    EXPECT_TRUE(in.mouseButtonDown(0));
    in.NewFrame();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
    in.MouseMove({15, 20});
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(in.touches()[0].deltaPosition, glm::vec2(5, 0));
    in.NewFrame();
    in.MouseButton(0, false, {15, 20});
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    in.NewFrame();
    EXPECT_TRUE(in.touches().empty());
    in.Key(KeyCode::Escape, true);
    EXPECT_TRUE(in.keyDown(KeyCode::Escape));
    in.NewFrame();
    EXPECT_FALSE(in.keyDown(KeyCode::Escape));
    EXPECT_TRUE(in.key(KeyCode::Escape));
}

}  // namespace

TEST(RandomTest, EffectsDrawFromTheirOwnStreamAndLeaveTheGamesWhereItWas) {
    TestApp app(5);
    const auto before = app.engine().random().State();
    GameObject* holder = GameObject::Create("Particles");
    ParticleSystem* particles = holder->AddComponent<ParticleSystem>();
    // Draws effect numbers both through a particle system and directly, then lets frames run, so
    // any use of the game's generator would change its state.
    particles->Emit(40);
    for (int i = 0; i < 3; ++i) EffectRandom::insideUnitSphere();
    app.Step(10);
    EXPECT_EQ(app.engine().random().State(), before)
        << "how many frames effects run never moves the game's stream";
    EXPECT_NE(app.engine().effectsRandom().State(), app.engine().random().State());
    // A forced seed repeats the effects too.
    TestApp again(5);
    EXPECT_EQ(again.engine().effectsRandom().State(), TestApp(5).engine().effectsRandom().State());
}
