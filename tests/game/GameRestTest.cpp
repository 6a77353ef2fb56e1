// The game at rest lets a window sleep: once the board settles, the engine
// reports a rest longer than a frame, bounded by the board's idle wave.
#include <gtest/gtest.h>

#include "board/BoardManager.h"
#include "engine/backend/sdl/SdlWindowApp.h"
#include "tests/game/GameSceneFixture.h"

namespace {

class GameRestTest : public GameSceneFixture {
  protected:
    // Starts a game and lets the start's fades, popups and sounds finish.
    ::testing::AssertionResult StartAtRest() {
        SkipTutorial();
        if (!StartAndSettle()) return ::testing::AssertionFailure() << "the game did not start and settle";
        app.RunSeconds(3.0f);
        if (!Board()) return ::testing::AssertionFailure() << "no board";
        return ::testing::AssertionSuccess();
    }
    // True while a block of the board plays its idle wave.
    bool Waving() {
        BoardManager* board = Board();
        for (int i = 0; i < board->_maxBlockCount; ++i)
            if (const Block* b = board->FindBlock(i); b && b->_keepEffectTime > 0) return true;
        return false;
    }
};

TEST_F(GameRestTest, SettledBoardRestsUntilItsIdleWave) {
    SkipTutorial();
    ASSERT_TRUE(StartAndSettle());
    // Fades, popups and sounds of the start finish within a few seconds.
    app.RunSeconds(3.0f);
    double longest = 0;
    for (int i = 0; i < 600; ++i) {
        app.Step();
        longest = std::max(longest, app.engine().IdleSeconds());
    }
    EXPECT_GT(longest, 1.0) << "something keeps the engine awake while the board rests";
    EXPECT_LE(longest, BoardManager::kIdleWaveTime + 1e-3);
}

TEST_F(GameRestTest, RestingStepsKeepTheIdleWaveOnTime) {
    // Steps as a sleeping front end does (by the whole rest when there is one)
    // and checks that the wave comes kIdleWaveTime after the last touch, as
    // with fixed frames.
    ASSERT_TRUE(StartAtRest());
    // Wait for one wave so that the next is a whole kIdleWaveTime away.
    auto waving = [&] { return Waving(); };
    ASSERT_TRUE(app.StepUntil(waving, 600));
    ASSERT_TRUE(app.StepUntil([&] { return !waving(); }, 600));
    const double calm = Time::time();
    int rests = 0;
    for (int i = 0; i < 2000 && !waving(); ++i) {
        const double idle = app.engine().IdleSeconds();
        if (idle > 2 * TestApp::kFrame) ++rests;
        // Up to a frame before the due work, which then runs in a frame of its own.
        const double step =
            idle > 2 * TestApp::kFrame ? std::min(idle, 10.0) - TestApp::kFrame : TestApp::kFrame;
        app.engine().Step(static_cast<float>(step));
    }
    ASSERT_TRUE(waving());
    EXPECT_GT(rests, 0);
    EXPECT_LT(Time::time() - calm, BoardManager::kIdleWaveTime + 0.05);
}

TEST_F(GameRestTest, AWindowAtRestWakesOnceForEachDueWork) {
    // Steps as the window's loop does: a rest of up to 2 s that runs to its end
    // (a millisecond past the due work) is followed by the step to a frame
    // before the work and the work's own frame, back to back; a frame that
    // cannot rest sleeps until the next, which is a wake-up too.
    ASSERT_TRUE(StartAtRest());
    auto waving = [&] { return Waving(); };
    const double start = Time::time();
    const double frame = TestApp::kFrame;
    int wakeups = 0, waves = 0;
    bool wasWaving = waving();
    while (Time::time() - start < 30.0) {
        const double idle = app.engine().IdleSeconds();
        if (idle > 2 * frame) {
            const double slept = std::min(idle, 2.0) + 0.001;
            const SdlWindowApp::RestSteps steps = SdlWindowApp::StepsAcrossRest(slept, idle, frame);
            EXPECT_LT(steps.before, idle) << "the due work is not stepped over";
            EXPECT_GE(steps.before + steps.due, std::min(idle, 2.0)) << "the steps reach the work";
            app.engine().Step(static_cast<float>(steps.before));
            app.engine().Step(static_cast<float>(steps.due));
        } else {
            app.engine().Step(static_cast<float>(frame));
        }
        ++wakeups;
        const bool now = waving();
        if (now && !wasWaving) ++waves;
        wasWaving = now;
    }
    EXPECT_GE(waves, 5) << "the idle wave still comes every " << BoardManager::kIdleWaveTime << " s";
    // Every 5 s: the wave and the two 2-s rests before it (without the steps back
    // to back, each wave took three).
    EXPECT_LE(wakeups, 20) << "about one wake-up in two seconds at rest";
}

}  // namespace
