/*
 * Plays named clips or animator states one after another on a game object and checks what is left
 * when the last one ends. Without a callback the object is destroyed after a one-shot ending and
 * kept after a looping one; with a callback the object stays and is handed over once. The sequence
 * component removes itself when it is done. Time moves through the app's RunSeconds and Step, so
 * the waits are chosen to fall just before or just after a clip boundary.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "framework/AnimationSequence.h"
#include "framework/AnimatorSequence.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestApp.h"

namespace {

// The curve takes scale.x from 0 to 1 with its last key at the given length, so the clip has real
// content over its whole duration.
std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, WrapMode mode) {
    auto clip = AnimationClip::Create(name, length, mode);
    clip->SetCurve("", "scale.x", AnimationCurve({{0.0f, 0.0f}, {length, 1.0f}}));
    return clip;
}

class AnimationSequenceTest : public ::testing::Test {
  protected:
    TestApp app;
    // Members are built in this order: the app first, then the object, then the component and the
    // handle that are made from it.
    GameObject* fx = GameObject::Create("Prefab_ComboFx");
    Animation* anim = fx->AddComponent<Animation>();
    // The raw fx pointer can't tell whether the object still exists, so tests ask this handle,
    // which turns false once the object is destroyed.
    Handle<GameObject> handle{fx};

    void SetUp() override {
        anim->AddClip(Clip("Show", 0.5f, WrapMode::Once));
        anim->AddClip(Clip("Hide", 0.25f, WrapMode::Once));
        anim->AddClip(Clip("Idle", 0.5f, WrapMode::Loop));
    }
    // The handle is tested first, so a destroyed object gives false and is not dereferenced.
    bool HasSequence() const { return handle && handle->GetComponent<AnimationSequence>() != nullptr; }
};

TEST_F(AnimationSequenceTest, OneShotWithoutCallbackDestroysTheObjectWhenTheClipEnds) {
    AnimationSequence::Add(fx)->PlaySequence("Show");
    // 0.4 s is inside the 0.5 s clip; the further 0.15 s makes 0.55 s, just past its end.
    app.RunSeconds(0.4f);
    EXPECT_TRUE(handle);
    EXPECT_TRUE(anim->IsPlaying("Show"));
    app.RunSeconds(0.15f);
    EXPECT_FALSE(handle);
}

TEST_F(AnimationSequenceTest, LoopingClipKeepsTheObjectAndGoesOnLooping) {
    AnimationSequence::Add(fx)->PlaySequence("Idle");
    app.RunSeconds(0.6f);
    ASSERT_TRUE(handle);
    EXPECT_FALSE(HasSequence()) << "the sequence ends after the first cycle";
    app.RunSeconds(1.0f);
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    // 1.6 s have run on a 0.5 s clip, about 3.2 cycles. Normalized time keeps counting whole
    // cycles and does not wrap at 1.
    EXPECT_GT(anim->GetState("Idle")->normalizedTime(), 3.0f);
}

TEST_F(AnimationSequenceTest, TwoClipsThenOneCallbackWithTheObject) {
    int calls = 0;
    GameObject* got = nullptr;
    AnimationSequence::Add(fx)->PlaySequence(std::vector<std::string>{"Show", "Hide"}, [&](GameObject* o) {
        ++calls;
        got = o;
    });
    // Show ends at 0.5 s and Hide at 0.75 s. At 0.55 s the second clip is running, and at 0.85 s
    // both are over. The extra second later shows that the callback is not repeated.
    app.RunSeconds(0.55f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(anim->IsPlaying("Hide")) << "the second clip follows the first";
    app.RunSeconds(0.3f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, fx);
    app.RunSeconds(1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(handle) << "with a callback the object stays";
    EXPECT_FALSE(HasSequence());
}

TEST_F(AnimationSequenceTest, DelayedPlayOnAnInactiveObject) {
    fx->SetActive(false);
    // The delay runs although the object is inactive, and the object is switched on when it ends.
    // Play starts at 0.5 s and ends at 1.0 s, so the checks fall at 0.45, 0.55 and 1.15 s.
    AnimationSequence::Add(fx)->PlaySequence("Show", 0.5f);
    app.RunSeconds(0.45f);
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_FALSE(anim->IsPlaying("Show"));
    app.RunSeconds(0.1f);
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_TRUE(anim->IsPlaying("Show"));
    app.RunSeconds(0.6f);
    EXPECT_FALSE(handle);
}

TEST_F(AnimationSequenceTest, ZeroOrNegativeDelayPlaysAtOnce) {
    for (float delay : {0.0f, -1.0f}) {
        // Clears what the previous round left playing, so the check sees the new start. No frame
        // is stepped in between: play must begin inside the call itself.
        anim->Stop();
        AnimationSequence::Add(fx)->PlaySequence("Idle", delay);
        EXPECT_TRUE(anim->IsPlaying("Idle")) << delay;
    }
}

TEST_F(AnimationSequenceTest, MissingClipLogsAnErrorAndDoesNothingElse) {
    LogCapture log;
    bool called = false;
    // The missing name comes first and ends the whole sequence: the valid "Show" after it is not
    // played, the callback is not called and the object is not cleaned up.
    AnimationSequence::Add(fx)->PlaySequence(std::vector<std::string>{"Nope", "Show"},
                                             [&](GameObject*) { called = true; });
    app.RunSeconds(1.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Nope"));
    EXPECT_FALSE(called);
    EXPECT_TRUE(handle);
    EXPECT_FALSE(anim->IsPlaying("Show"));
}

TEST_F(AnimationSequenceTest, WithoutAnimationOrNamesTheSequenceJustRemovesItself) {
    GameObject* plain = GameObject::Create("Plain");
    bool called = false;
    AnimationSequence::Add(plain)->PlaySequence("Show", [&](GameObject*) { called = true; });
    AnimationSequence::Add(fx)->PlaySequence(std::vector<std::string>{});
    // Both sequences have nothing to play, and one frame is enough for their components to go.
    app.Step();
    EXPECT_EQ(plain->GetComponent<AnimationSequence>(), nullptr);
    EXPECT_FALSE(HasSequence());
    EXPECT_TRUE(handle);
    EXPECT_FALSE(called);
}

TEST_F(AnimationSequenceTest, AddReplacesARunningSequence) {
    int first = 0, second = 0;
    AnimationSequence::Add(fx)->PlaySequence("Show", [&](GameObject*) { ++first; });
    app.RunSeconds(0.2f);
    // Added 0.2 s into the 0.5 s clip. The replaced sequence drops its callback for good, so the
    // long run afterwards leaves first at 0.
    AnimationSequence::Add(fx)->PlaySequence("Hide", [&](GameObject*) { ++second; });
    app.RunSeconds(1.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

class AnimatorSequenceTest : public ::testing::Test {
  protected:
    TestApp app;
    GameObject* fx = GameObject::Create("Fx");
    Animator* animator = fx->AddComponent<Animator>();
    Handle<GameObject> handle{fx};

    void SetUp() override {
        // Both clips are WrapMode::Once; whether a state loops is told by the last argument. That
        // makes the clean-up depend on the state and not on the clip.
        animator->AddState("Show", Clip("ShowClip", 0.5f, WrapMode::Once), false);
        animator->AddState("Idle", Clip("IdleClip", 0.5f, WrapMode::Once), true);
    }
};

TEST_F(AnimatorSequenceTest, EndsByNormalizedTimeAndCleansUpByTheLastStatesLoop) {
    AnimatorSequence::Add(fx)->PlaySequence(std::vector<std::string>{"Show", "Show"});
    // Half way through the second run. If the repeated state were not restarted, it would count as
    // finished at 0.5 s and the object would be gone. The total of 1.1 s then passes the real end
    // at 1.0 s.
    app.RunSeconds(0.75f);
    EXPECT_TRUE(handle) << "second run of Show plays from its beginning";
    app.RunSeconds(0.35f);
    EXPECT_FALSE(handle);

    // A new object is needed because fx was destroyed by the first half of the test.
    GameObject* other = GameObject::Create("Looping");
    Handle<GameObject> otherHandle(other);
    auto* a = other->AddComponent<Animator>();
    a->AddState("Idle", Clip("IdleClip", 0.5f, WrapMode::Once), true);
    AnimatorSequence::Add(other)->PlaySequence("Idle");
    app.RunSeconds(0.6f);
    ASSERT_TRUE(otherHandle);
    EXPECT_EQ(other->GetComponent<AnimatorSequence>(), nullptr);
}

TEST_F(AnimatorSequenceTest, CallbackAfterDelayAndMissingStateIsAnError) {
    int calls = 0;
    AnimatorSequence::Add(fx)->PlaySequence("Show", 0.25f, [&](GameObject*) { ++calls; });
    // Delay and clip add up to 0.75 s, so nothing is called at 0.7 s and the callback has come by
    // 0.8 s.
    app.RunSeconds(0.7f);
    EXPECT_EQ(calls, 0);
    app.RunSeconds(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(handle);

    // Captured from here on, so the count covers the missing state alone.
    LogCapture log;
    AnimatorSequence::Add(fx)->PlaySequence("Missing", [&](GameObject*) { ++calls; });
    app.RunSeconds(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(handle);
}

}  // namespace
