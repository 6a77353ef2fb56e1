/*
 * Drives PopupManager through showing, stacking, closing and button input, with small probe popups
 * that count their calls. A shown popup gets a depth from those already open, plays its open clip
 * and then receives its open call; closing drops it from the open list at once but destroys its
 * objects only after the close clip. Tests therefore step the app clock between checks, and hold a
 * Handle to objects that are due to vanish. PopupLock and PopupWait sit at a fixed depth above
 * ordinary popups. The last test covers ClipSequence, which reports the end of a clip through a
 * callback.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "framework/ClipSequence.h"
#include "framework/PopupLock.h"
#include "framework/PopupManager.h"
#include "framework/PopupWait.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

using Anim = PopupManager::PopupAnimation;

// Opens scene "A" before fetching the manager, because the manager's object is created under the
// root of the current scene.
class PopupManagerTest : public FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Open("A");
        popups = PopupManager::Instance();
    }
    static int DepthOf(GameObject* o) { return o->GetComponent<UIPanel>()->depth(); }
    PopupManager* popups = nullptr;
};

TEST_F(PopupManagerTest, NamesComeFromClassNames) {
    // The name is the class name without its leading "Popup". Template lookup, holder names and
    // forced depths all use this short form.
    EXPECT_EQ(PopupManager::GetPopupName<PopupProbe>(), "Probe");
    EXPECT_EQ(PopupManager::GetPopupName<PopupLock>(), "Lock");
    ASSERT_EQ(popups->gameObject()->name(), "PopupRoot");
    EXPECT_EQ(popups->gameObject()->parent(), Scene()->GetRoot());
    EXPECT_EQ(PopupManager::Instance(), popups);
}

TEST_F(PopupManagerTest, DepthsStackAndFixedDepthsAreNotCounted) {
    // The lock alone sits at its fixed depth and does not push ordinary popups up.
    PopupLock::Show(5.0f);
    GameObject* lock = popups->GetPopup<PopupLock>();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(DepthOf(lock), 300000);
    // The lock's 300000 is left out of the stacking, so the first ordinary popup still starts at
    // the base of 5000.
    EXPECT_EQ(popups->GetNextPopupDepth("Probe"), 5000);

    popups->Show<PopupProbe>(Anim::Open, true);
    GameObject* first = popups->GetPopup<PopupProbe>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(DepthOf(first), 5000);
    EXPECT_EQ(first->parent()->name(), "Popup_Probe_Parent");
    // The holder sits one below its popup, so its backgrounds stay behind that popup.
    EXPECT_EQ(DepthOf(first->parent()), 4999);
    // Panels inside the popup are lifted by its depth.
    EXPECT_EQ(first->Find("Inner")->GetComponent<UIPanel>()->depth(), 5003);

    popups->Show<PopupOther>(Anim::Open, false);
    GameObject* second = popups->GetPopup<PopupOther>();
    ASSERT_NE(second, nullptr);
    // Each further ordinary popup goes 50 higher: 5000, then 5050.
    EXPECT_EQ(DepthOf(second), 5050);
    EXPECT_EQ(second->parent(), popups->gameObject());  // no holder without the lock
    // The lock counts as an open popup although it is ignored when depths are handed out. It is
    // also the top popup despite being opened first, since its depth is the highest.
    EXPECT_EQ(popups->CheckOpenPopupCount(), 3);
    EXPECT_EQ(popups->GetTopPopup(), lock);

    popups->AddForceDepth("Probe", 5900);
    EXPECT_EQ(popups->GetForceDepth("Probe"), 5900);
    // -1 means that no depth was forced for this name.
    EXPECT_EQ(popups->GetForceDepth("Nothing"), -1);
}

TEST_F(PopupManagerTest, LockHolderBlocksTouchesWithDarkAndBlurredBackground) {
    struct Case {
        int memoryClass;
        bool blur;
    };
    // Memory class 3 gets the blurred layer, class 2 only the dark one. The same popup is shown in
    // both rounds, so the first is closed and a frame is run before the second.
    for (Case c : {Case{3, true}, Case{2, false}}) {
        SCOPED_TRACE(c.memoryClass);
        SetMemoryClass(c.memoryClass);
        popups->Show<PopupProbe>(Anim::Open, true);
        GameObject* holder = popups->GetPopup<PopupProbe>()->parent();
        BoxCollider* collider = holder->GetComponent<BoxCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FLOAT_EQ(collider->size.x, 864.00006f);
        EXPECT_FLOAT_EQ(collider->size.y, 1536.0f);
        UITexture* alpha = holder->Find("BackgroundAlpha")->GetComponent<UITexture>();
        EXPECT_EQ(alpha->depth(), -9);
        EXPECT_FLOAT_EQ(alpha->GetAlpha(), 0.85f);
        EXPECT_EQ(alpha->width(), 724);
        EXPECT_EQ(alpha->material(), nullptr);
        GameObject* blur = holder->Find("BackgroundBlur");
        ASSERT_EQ(blur != nullptr, c.blur);
        if (blur) {
            UITexture* tex = blur->GetComponent<UITexture>();
            // The blur at -10 lies just beneath the dark layer at -9, so the darkening covers the
            // blurred picture.
            EXPECT_EQ(tex->depth(), -10);
            ASSERT_NE(tex->material(), nullptr);
            EXPECT_EQ(tex->material()->shaderName(), "Blur/Blur3");
            EXPECT_FLOAT_EQ(blur->transform().localScale.x, 1.4f);
        }
        popups->CloseAllPopup();
        app.Step();
    }
}

TEST_F(PopupManagerTest, OpenAnimationStartsOutOfSightAndCallsBackOnce) {
    PopupProbe* probe = popups->Show<PopupProbe>(Anim::Open, true);
    GameObject* o = probe->gameObject();
    // The popup is parked far above the screen in the frame it is shown and moves to its place on
    // the next one. The open call waits for the clip to end.
    EXPECT_FLOAT_EQ(o->transform().localPosition.y, 5000.0f);
    EXPECT_EQ(probe->openCalls, 0);
    app.Step();
    EXPECT_FLOAT_EQ(o->transform().localPosition.y, 0.0f);
    app.RunSeconds(0.5f);
    EXPECT_EQ(probe->openCalls, 1);
    // Shown without animation the call comes at once.
    PopupOther* other = popups->Show<PopupOther>(Anim::None, false);
    EXPECT_EQ(other->openCalls, 1);
    ASSERT_NE(o->GetComponent<Animation>(), nullptr);
    EXPECT_NE(o->GetComponent<Animation>()->GetState("Open"), nullptr);
    EXPECT_NE(o->GetComponent<Animation>()->GetState("Close"), nullptr);
}

TEST_F(PopupManagerTest, ButtonsReachMessageAndBaseMessageCloses) {
    PopupProbe* probe = popups->Show<PopupProbe>(Anim::Open, true);
    GameObject* other = probe->gameObject()->Find("Other");
    // Running the handler directly skips the tap check that OnClick applies, which is why it works
    // while the popup is still opening.
    other->GetComponent<UIButton>()->onClick.front()();
    EXPECT_EQ(probe->clicked, (std::vector<std::string>{"Other"}));
    EXPECT_TRUE(popups->IsOpenPopup<PopupProbe>());
    probe->closeOnClick = true;
    other->GetComponent<UIButton>()->onClick.front()();
    EXPECT_FALSE(popups->IsOpenPopup<PopupProbe>());
}

TEST_F(PopupManagerTest, TapsReachButtonsOnlyAfterTheOpenAnimationAndNotInTheFrameShown) {
    PopupProbe* probe = popups->Show<PopupProbe>(Anim::Open, true);
    UIButton* other = probe->gameObject()->Find("Other")->GetComponent<UIButton>();
    // Three taps at three moments: in the frame of Show, six frames into the clip, and after the
    // open call. Only the last one may reach Message, so clicked holds a single entry.
    other->OnClick();  // a tap, as the camera delivers it
    app.Step(6);
    other->OnClick();
    EXPECT_TRUE(probe->clicked.empty()) << "no tap lands while the popup grows in";
    ASSERT_TRUE(app.StepUntil([&] { return probe->openCalls == 1; }, 60));
    other->OnClick();
    EXPECT_EQ(probe->clicked, (std::vector<std::string>{"Other"}));

    // Without an animation there is no clip to wait for, yet the frame of Show is still closed to
    // taps. One step is enough to open it.
    PopupOther* plain = popups->Show<PopupOther>(Anim::None, false);
    UIButton* button = plain->gameObject()->Find("Other")->GetComponent<UIButton>();
    button->OnClick();
    EXPECT_TRUE(plain->clicked.empty()) << "the tap that opened it";
    app.Step();
    button->OnClick();
    EXPECT_EQ(plain->clicked, (std::vector<std::string>{"Other"}));
}

TEST_F(PopupManagerTest, BackPressesShownBackBeforeClose) {
    PopupProbe* probe = popups->Show<PopupProbe>(Anim::Open, true);
    // The result says whether a popup took the back key. This one did, and its Back button was
    // pressed rather than the popup being closed directly.
    EXPECT_TRUE(popups->CloseTopPopup());
    EXPECT_EQ(probe->clicked, (std::vector<std::string>{"Back"}));
}

TEST_F(PopupManagerTest, HiddenBackFallsToCloseEvenWhenHidden) {
    PopupHidden* probe = popups->Show<PopupHidden>(Anim::Open, true);
    EXPECT_TRUE(popups->CloseTopPopup());
    EXPECT_EQ(probe->clicked, (std::vector<std::string>{"Close"}));
}

TEST_F(PopupManagerTest, BackWithoutBackOrCloseButtonLetsTheSceneDecide) {
    PopupLock::Show(5.0f);
    EXPECT_FALSE(popups->CloseTopPopup());
    // A false answer from the scene ends the back key there. The call count proves that the key
    // passed the lock, which stays open.
    Scene()->backAnswer = false;
    PressBack();
    EXPECT_EQ(Scene()->backCalls, 1);
    EXPECT_TRUE(popups->IsOpenPopup<PopupLock>());
}

TEST_F(PopupManagerTest, ShowingAnOpenPopupReplacesIt) {
    // The counter lives in the test because the first popup is destroyed during the second Show
    // and could not be read afterwards.
    int closes = 0;
    PopupProbe* first = popups->Show<PopupProbe>(Anim::Open, true);
    first->closeCalls = &closes;
    Handle<GameObject> firstObject(first->gameObject());
    PopupProbe* second = popups->Show<PopupProbe>(Anim::Open, true);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(firstObject);  // destroyed at once
    // The old popup is gone from the list, so there is one entry and it holds the new script, not
    // both.
    EXPECT_EQ(popups->CheckOpenPopupCount(), 1);
    EXPECT_EQ(popups->GetPopupScript<PopupProbe>(), second);
    EXPECT_EQ(DepthOf(second->gameObject()), 5050);  // the old one still counted when the depth was chosen
}

TEST_F(PopupManagerTest, CloseCountsAtOnceAndDestroysAfterTheClip) {
    int closes = 0;
    PopupProbe* probe = popups->Show<PopupProbe>(Anim::Open, true);
    probe->closeCalls = &closes;
    app.RunSeconds(0.5f);
    // The holder is taken before closing, since GetPopup no longer finds the popup afterwards. The
    // Handle turns false once the object is destroyed.
    Handle<GameObject> holder(probe->gameObject()->parent());
    popups->Close<PopupProbe>(Anim::Close);
    EXPECT_FALSE(popups->CheckOpenPopup());
    EXPECT_EQ(holder->Find("BackgroundAlpha"), nullptr);  // the dark background goes with the close start
    EXPECT_TRUE(holder);
    // The close call comes with the destruction and not with the request: still 0 here, then 1
    // when the holder is gone, between 0.1 and 0.3 seconds later.
    EXPECT_EQ(closes, 0);
    app.RunSeconds(0.1f);
    EXPECT_TRUE(holder);
    app.RunSeconds(0.2f);
    EXPECT_FALSE(holder);
    EXPECT_EQ(closes, 1);
    // Closing nothing does nothing.
    popups->Close(nullptr, Anim::Close);
    popups->Close<PopupProbe>(Anim::Close);
}

TEST_F(PopupManagerTest, LockClosesItselfAndKeepsTheFirstTime) {
    PopupLock::Show(0.2f);
    // A second lock does not replace the open one, unlike an ordinary Show of the same popup. The
    // time therefore stays 0.2 and is not extended to 5.
    PopupLock::Show(5.0f);
    Handle<GameObject> holder(popups->GetPopup<PopupLock>()->parent());
    EXPECT_FLOAT_EQ(popups->GetPopupScript<PopupLock>()->_autoCloseTime, 0.2f);
    // The dark layer is clear; the collider still blocks.
    EXPECT_FLOAT_EQ(holder->Find("BackgroundAlpha")->GetComponent<UITexture>()->GetAlpha(), 0.0f);
    app.RunSeconds(0.25f);
    EXPECT_TRUE(popups->IsOpenPopup<PopupLock>());
    app.RunSeconds(0.1f);
    EXPECT_FALSE(popups->IsOpenPopup<PopupLock>());
    // Off the open list is not yet destroyed: the holder and its collider live on until the close
    // clip ends.
    EXPECT_TRUE(holder);
    app.RunSeconds(0.3f);
    EXPECT_FALSE(holder);
}

TEST_F(PopupManagerTest, WaitIndicatorOpensOnceAndCloses) {
    PopupWait::Show();
    GameObject* wait = popups->GetPopup<PopupWait>();
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(DepthOf(wait), 300000);
    PopupWait::Show();
    // The same pointer shows that the second call kept the open indicator instead of building
    // another.
    EXPECT_EQ(popups->GetPopup<PopupWait>(), wait);
    PopupWait::Close();
    EXPECT_FALSE(popups->IsOpenPopup<PopupWait>());
}

TEST_F(PopupManagerTest, CloseAllAfterHalfASecondAndHideAll) {
    popups->Show<PopupProbe>(Anim::Open, true);
    GameObject* other = popups->Show<PopupOther>(Anim::Open, false)->gameObject();
    // The second argument is the one popup left as it is. With nullptr, as in the call below, the
    // change applies to both.
    popups->AllActivePopup(false, other);
    EXPECT_FALSE(popups->GetPopup<PopupProbe>()->activeSelf());
    EXPECT_TRUE(other->activeSelf());
    popups->AllActivePopup(true, nullptr);
    // This only starts a timer. Both popups are still open after 0.45 seconds and gone after 0.55,
    // with the timer back at zero.
    popups->SetCloseAllPopup();
    app.RunSeconds(0.45f);
    EXPECT_EQ(popups->CheckOpenPopupCount(), 2);
    app.RunSeconds(0.1f);
    EXPECT_EQ(popups->CheckOpenPopupCount(), 0);
    EXPECT_FLOAT_EQ(popups->_allCloseTime, 0.0f);
}

TEST_F(PopupManagerTest, InvokeReachesEveryOpenPopup) {
    PopupProbe* a = popups->Show<PopupProbe>(Anim::None, true);
    PopupOther* b = popups->Show<PopupOther>(Anim::None, false);
    // Both popups already had one open call from Show without animation, so the sum starts at 2.
    // After the 0.3 second delay each gets one more, making 4.
    popups->PopupInvoke(&PopupBase::PopupOpenCall, 0.3f);
    app.RunSeconds(0.2f);
    EXPECT_EQ(a->openCalls + b->openCalls, 2);
    app.RunSeconds(0.2f);
    EXPECT_EQ(a->openCalls + b->openCalls, 4);
}

TEST_F(PopupManagerTest, MissingTemplateIsLoggedAndShowsNothing) {
    EXPECT_EQ(popups->Show<PopupMissing>(Anim::Open, true), nullptr);
    EXPECT_FALSE(popups->CheckOpenPopup());
    // A failed Show leaves no empty holder behind, although a background was asked for. Such a
    // holder would go on blocking touches.
    EXPECT_EQ(popups->gameObject()->Find("Popup_Missing_Parent"), nullptr);
    EXPECT_GE(log.Count(LogLevel::Error), 1);
}

TEST_F(PopupManagerTest, TemplatesAreLookedUpInPopupThenCommon) {
    EXPECT_NE(popups->GetPopupPrefab("Other"), nullptr);  // only in Common/
    EXPECT_NE(popups->GetPopupPrefab("Quit"), nullptr);   // the built-in one in Popup/
    EXPECT_EQ(popups->GetPopupPrefab("Nothing"), nullptr);
}

}  // namespace

namespace {

TEST_F(PopupManagerTest, ClipSequenceFinishesAtOnceWithoutTheClip) {
    GameObject* o = GameObject::Create("Animated");
    Animation* animation = o->AddComponent<Animation>();
    // Only "Close" is added, so "Open" below is the case of a clip the object does not have.
    animation->AddClip(
        AssetCast<AnimationClip>(ResManager::GetAnimationClip("Common/Animation/", "Popup_Close")), "Close");
    int done = 0;
    ClipSequence::Play(o, "Open", [&] { ++done; });  // no such clip
    EXPECT_EQ(done, 1);
    ClipSequence::Play(o, "Close", [&] { ++done; });
    // Still 1: with a real clip the callback waits for its end, which comes between 0.1 and 0.3
    // seconds after the start.
    EXPECT_EQ(done, 1);
    app.RunSeconds(0.1f);
    EXPECT_EQ(done, 1);
    app.RunSeconds(0.2f);
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(o->activeSelf());  // a sequence with a callback leaves its object alone
}

}  // namespace
