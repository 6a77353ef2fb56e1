/*
 * Drives the scene director through whole scene changes and checks what can be seen from outside:
 * the active scene, the calls a scene received, the veil's opacity, log lines and popups. Most
 * cases open scene A, ask for a change and step frames until IsChangeScene turns false, since a
 * request only starts work that later frames carry out. Reports and timings read clockMs, which
 * the tests move by hand, while fades and delays follow stepped frames, so the two kinds of time
 * advance separately. Later cases cover the letter box, the loading screen, button wiring and the
 * clock itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/PrefsStore.h"
#include "framework/LetterBox.h"
#include "framework/Loading.h"
#include "framework/MsgBox.h"
#include "framework/PopupLock.h"
#include "framework/PopupManager.h"
#include "framework/PopupQuit.h"
#include "framework/SoundManager.h"
#include "framework/base/Option.h"
#include "network/WebConnector.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

using LoadingType = SceneDirector::LoadingType;

// Adds nothing to the fixture; it gives these cases a suite of their own beside LetterBoxTest,
// which derives from the same fixture.
class SceneDirectorTest : public FrameworkTest {};

TEST_F(SceneDirectorTest, OnlyTheFirstOfTwoChangesInOneFrameTakesEffect) {
    Open("A");
    SceneDirector::ChangeScene("B", LoadingType::FadeEffect);
    SceneDirector::ChangeScene("C", LoadingType::FadeEffect);
    // The target is already recorded at the request, before any frame runs. The second request
    // neither replaces it nor waits behind it, because the run below ends in B and stays there
    // until C is asked for again.
    EXPECT_EQ(SceneDirector::GetLastScene(), "B");
    ASSERT_TRUE(RunChange());
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "B");
    EXPECT_EQ(SceneDirector::GetPrevSceneName(), "A");
    // Once the change is over a new request goes through again.
    SceneDirector::ChangeScene("C", LoadingType::FadeEffect);
    ASSERT_TRUE(RunChange());
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "C");
}

TEST_F(SceneDirectorTest, EveryLoadingTypeLeavesEntersAndLocksInput) {
    for (LoadingType type : {LoadingType::Normal, LoadingType::Fade, LoadingType::FadeEffect}) {
        SCOPED_TRACE(static_cast<int>(type));
        Open("A");
        // The change destroys scene A while the loop below still looks at it, so it is held by a
        // handle whose Get can come back null instead of by a bare pointer.
        Handle<TestScene> old(Scene());
        ASSERT_TRUE(old);
        int oldExits = 0;
        SceneDirector::ChangeScene("B", type);
        bool sawLock = false;
        ASSERT_TRUE(app.StepUntil([&] {
            // Keeps the last count read while the old scene was alive, as it can't be asked once
            // the change is over.
            if (TestScene* s = old.Get()) oldExits = s->exits;
            // The lock is up for just part of the change, so it is looked for after every step and
            // remembered. Find may give null while no popup manager exists.
            if (PopupManager* m = PopupManager::Find(); m && m->IsOpenPopup<PopupLock>()) sawLock = true;
            return !Director()->IsChangeScene();
        }));
        EXPECT_EQ(oldExits, 1);
        EXPECT_EQ(SceneManager::GetActiveSceneName(), "B");
        ASSERT_NE(Scene(), nullptr);
        EXPECT_EQ(Scene()->enters, 1);
        EXPECT_EQ(SceneDirector::GetCurScene(), Scene());
        EXPECT_TRUE(sawLock);
        EXPECT_EQ(Director()->drawColor().a, 0.0f);
        // Normal is the type checked for the loading screen: the object must still exist after the
        // change but be switched off again.
        if (type == LoadingType::Normal) {
            EXPECT_TRUE(log.Contains("Prev Scene = A  NextScene = B"));
            ASSERT_NE(Loading::Find(), nullptr);
            EXPECT_FALSE(Loading::Find()->gameObject()->activeSelf());
        }
    }
}

TEST_F(SceneDirectorTest, ChangeToTitleStopsSoundFirst) {
    Open("A");
    SoundManager* sound = SoundManager::Instance();
    sound->LoadSound();
    sound->PlayBGM(SoundManager::Sound::BackgroundSound);
    app.Step();
    ASSERT_TRUE(sound->_BGMPlayer->isPlaying());
    SceneDirector::ChangeScene("B", LoadingType::FadeEffect);
    // The change to B is the counterpart: music plays on through the request and the whole change,
    // so the stop further down belongs to the name Title and not to changing scenes.
    EXPECT_TRUE(sound->_BGMPlayer->isPlaying());
    ASSERT_TRUE(RunChange());
    EXPECT_TRUE(sound->_BGMPlayer->isPlaying());
    SceneDirector::ChangeScene("Title", LoadingType::FadeEffect);
    EXPECT_FALSE(sound->_BGMPlayer->isPlaying());  // at the request, before any frame
}

TEST_F(SceneDirectorTest, FadeWaitsWhileTheRequestQueueIsNotClear) {
    Open("A");
    WebConnector* connector = WebConnector::Instance();
    // An empty format put straight into the queue stands for a request still to be sent. Two
    // seconds are far more than a fade needs, so a veil still at 0 means that the fade is held
    // back, not slow.
    connector->_requestQueue.push_back(std::make_shared<WebFormat>());
    SceneDirector::ChangeScene("B", LoadingType::FadeEffect);
    app.RunSeconds(2.0f);
    EXPECT_EQ(Director()->drawColor().a, 0.0f);
    EXPECT_EQ(Scene()->exits, 0);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "A");

    connector->_requestQueue.clear();
    // The queue is emptied and the current format set with no frame between them, so the director
    // gets no moment in which both are clear. A request under way must hold the fade just as a
    // queued one does.
    connector->_currentFormat = std::make_shared<WebFormat>();
    app.RunSeconds(0.5f);
    EXPECT_EQ(Director()->drawColor().a, 0.0f);

    connector->_currentFormat.reset();
    // With queue and current format both clear, three frames are enough for the veil to start
    // darkening without any new request.
    app.Step(3);
    EXPECT_GT(Director()->drawColor().a, 0.0f);
    ASSERT_TRUE(RunChange());
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "B");
}

// Records the veil's opacity in the middle and at the end of every frame, so
// every value the fade writes is seen once.
class VeilProbe : public Component {
    QD_COMPONENT(VeilProbe)
  public:
    // Borrowed from the test, and null until set. Record doesn't check it, so it must be assigned
    // before the first frame runs and must outlive the last one.
    std::vector<float>* values = nullptr;
    void LateUpdate() override { Record(); }
    // Appends the opacity only when it differs from the last entry. Sampling twice a frame
    // therefore adds no repeats, and the stretch in which the veil rests at 1 becomes a single
    // entry.
    void Record() {
        const float a = SceneDirector::Instance()->drawColor().a;
        if (values->empty() || values->back() != a) values->push_back(a);
    }
};

TEST_F(SceneDirectorTest, FadeOutAndInStepNinePerSecond) {
    Open("A");
    // Starts with the clear veil, so samples taken before the fade begins match the last entry and
    // add nothing.
    std::vector<float> values{0.0f};
    GameObject* probeObject = GameObject::Create("Probe");
    // The probe has to live through the change from A to B, or the samples would end halfway, when
    // A's objects go.
    probeObject->DontDestroyOnLoad();
    VeilProbe* probe = probeObject->AddComponent<VeilProbe>();
    probe->values = &values;
    SceneDirector::ChangeScene("B", LoadingType::FadeEffect);
    EXPECT_TRUE(Director()->IsOverlayVisible());
    ASSERT_TRUE(app.StepUntil([&] {
        // This is the sample at the end of the frame; LateUpdate took the one in the middle. A
        // value that is written and corrected within one frame would be missed with a single
        // sample.
        probe->Record();
        return !Director()->IsChangeScene();
    }));
    // 0, then 0.15 ... 1.05 over seven steps, exactly 1, and the mirror image.
    std::vector<float> expected{0.0f};
    // 9 per second at 60 frames per second is 0.15 a step. Seven steps give 1.05, which is seen
    // before it is cut to 1. The way back passes 0.85 and so on down to -0.05 before 0, so 1 + 7 +
    // 1 + 7 + 1 = 17 values are expected.
    for (int i = 1; i <= 7; ++i) expected.push_back(0.15f * i);
    expected.push_back(1.0f);
    for (int i = 1; i <= 7; ++i) expected.push_back(1.0f - 0.15f * i);
    expected.push_back(0.0f);
    ASSERT_EQ(values.size(), expected.size());
    for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], expected[i], 1e-4f) << i;
    EXPECT_FALSE(Director()->IsOverlayVisible());
}

TEST_F(SceneDirectorTest, VeilWidgetFollowsTheFade) {
    Open("A");
    GameObject* veil = Director()->gameObject()->Find("FadeVeil");
    ASSERT_NE(veil, nullptr);
    EXPECT_FALSE(veil->activeSelf());
    SceneDirector::ChangeScene("B", LoadingType::FadeEffect);
    app.Step(3);
    EXPECT_TRUE(veil->activeSelf());
    // The widget must carry the director's own value in the same frame; a copy taken one frame
    // late would be 0.15 off while the fade runs.
    EXPECT_FLOAT_EQ(veil->GetComponent<UITexture>()->GetAlpha(), Director()->drawColor().a);
    EXPECT_GT(veil->GetComponent<UIPanel>()->sortingOrder(), 1000);
    ASSERT_TRUE(RunChange());
    EXPECT_FALSE(veil->activeSelf());
}

TEST_F(SceneDirectorTest, TitleSceneLeadsToTheGame) {
    // Loaded directly and not through ChangeScene, so no change is pending when the title scene
    // starts.
    SceneManager::LoadSceneAsync("Title");
    app.Step(2);
    ASSERT_EQ(SceneManager::GetActiveSceneName(), "Title");
    ASSERT_NE(SceneDirector::GetCurScene(), nullptr);
    EXPECT_EQ(SceneDirector::GetCurScene()->TypeName(), std::string("TitleScene"));
    // Nothing in this test asks for Game. The title scene makes that request itself, which is why
    // Title then counts as the previous scene and Game as the last one requested.
    ASSERT_TRUE(app.StepUntil([] { return SceneManager::GetActiveSceneName() == "Game"; }, 300));
    EXPECT_EQ(SceneDirector::GetPrevSceneName(), "Title");
    EXPECT_EQ(SceneDirector::GetLastScene(), "Game");
}

TEST_F(SceneDirectorTest, EndLoadingWithAnotherNameIsIgnored) {
    Open("A");
    // No scene file builds "Loading" here: the change rests until told.
    app.engine().scenes().Register("Loading", [] { GameObject::Create("LoadingScreenStandIn"); });
    SceneDirector::ChangeScene("B", LoadingType::Normal);
    app.RunSeconds(1.0f);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Loading");
    // B is the pending target, so a finish signal that names C doesn't match it: a second later
    // the change still rests in Loading and is still marked as running.
    SceneDirector::EndLoading("C");
    app.RunSeconds(1.0f);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Loading");
    EXPECT_TRUE(Director()->IsChangeScene());
    // A plain change waiting on "Loading" can be forced elsewhere.
    SceneDirector::ForceChangeScene("C", LoadingType::FadeEffect);
    app.RunSeconds(1.0f);
    SceneDirector::EndLoading("C");
    ASSERT_TRUE(RunChange());
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "C");
}

TEST_F(SceneDirectorTest, LoadingSceneFileFinishesAPlainChange) {
    Open("A");
    SceneDirector::ChangeScene("B", LoadingType::Fade);
    bool sawLoading = false;
    ASSERT_TRUE(app.StepUntil([&] {
        // Loading is active only between A and B and is gone when the loop ends, so a sighting in
        // any frame is latched. No EndLoading call is made here: the loading scene brings the
        // change to its end by itself.
        sawLoading |= SceneManager::GetActiveSceneName() == "Loading";
        return !Director()->IsChangeScene();
    }));
    EXPECT_TRUE(sawLoading);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "B");
}

// Each press is used up by the first taker and goes no further. The count in backCalls proves it:
// 0 after the message box and the popup have closed, 1 and 2 for the presses that reach the scene,
// and still 2 after the quit popup has taken the last one.
TEST_F(SceneDirectorTest, BackKeyClosesMessageBoxThenPopupThenAsksSceneThenOffersQuit) {
    Open("A");
    PopupManager* popups = PopupManager::Instance();
    popups->Show<PopupProbe>(PopupManager::PopupAnimation::Open, true)->closeOnClick = true;
    MsgBox::Instance()->Show(MsgBox::MSGBOXTYPE::MsgBox_One, std::string("Hello"));
    app.Step(2);

    PressBack();
    EXPECT_EQ(MsgBox::Find()->CheckOpenPopupCount(), 0);
    EXPECT_TRUE(popups->IsOpenPopup<PopupProbe>());
    EXPECT_EQ(Scene()->backCalls, 0);

    PressBack();
    EXPECT_FALSE(popups->IsOpenPopup<PopupProbe>());
    EXPECT_EQ(Scene()->backCalls, 0);
    app.RunSeconds(0.5f);

    // The scene says no: nothing else happens.
    Scene()->backAnswer = false;
    PressBack();
    EXPECT_EQ(Scene()->backCalls, 1);
    EXPECT_FALSE(popups->IsOpenPopup<PopupQuit>());

    // The scene says yes: preferences reach the disk and the quit popup opens.
    Scene()->backAnswer = true;
    Prefs::SetInt("BackKeyProbe", 7);
    PressBack();
    EXPECT_EQ(Scene()->backCalls, 2);
    ASSERT_TRUE(popups->IsOpenPopup<PopupQuit>());
    // Read through a second store opened on the same file, so the 7 can't come from the values
    // that Prefs holds in memory.
    auto disk = PrefsStore::Open(app.dataDir().path() + "/prefs.db");
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(disk->GetInt("BackKeyProbe", 0), 7);

    // The quit popup takes the next back key itself ("Close").
    app.Step(30);
    PressBack();
    EXPECT_FALSE(popups->IsOpenPopup<PopupQuit>());
    EXPECT_EQ(Scene()->backCalls, 2);
    EXPECT_FALSE(app.engine().quitRequested());
}

TEST_F(SceneDirectorTest, QuitPopupYesQuits) {
    Open("A");
    PressBack();
    PopupManager* popups = PopupManager::Find();
    ASSERT_NE(popups, nullptr);
    GameObject* quit = popups->GetPopup<PopupQuit>();
    ASSERT_NE(quit, nullptr);
    // Hands the popup's handler the Yes object directly, without a click passing through the
    // button. Only the request to quit is checked, since the engine merely notes it and the test
    // goes on.
    popups->GetPopupScript<PopupQuit>()->Message(quit->Find("Yes"));
    EXPECT_TRUE(app.engine().quitRequested());
}

TEST_F(SceneDirectorTest, BackKeyWithoutSceneDoesNothing) {
    // The director exists but no scene was opened. The press must also not create the popup
    // manager as a side effect, hence the check that Find still gives null.
    SceneDirector::Instance();
    PressBack();
    EXPECT_EQ(PopupManager::Find(), nullptr);
}

TEST_F(SceneDirectorTest, TimingIsReportedOnlyAboveThreeSeconds) {
    struct Case {
        int64_t elapsed;
        bool reported;
    };
    // The limit is exclusive: 3000 ms stay silent and 3001 are reported. The -1 case is a clock
    // that went backwards, which must not be reported either.
    for (Case c : {Case{3000, false}, Case{3001, true}, Case{-1, false}, Case{0, false}}) {
        SCOPED_TRACE(c.elapsed);
        Open("A");
        // The log keeps the lines of the earlier cases, so each pass counts from where it started.
        const int before = Lines("Analytics - LogTiming 2");
        clockMs += c.elapsed;
        Scene()->EnterSceneEnd();
        EXPECT_EQ(Lines("Analytics - LogTiming 2") - before, c.reported ? 1 : 0);
        // The clock isn't moved again before the exit, yet a second line is due, so entering and
        // leaving are each measured from an earlier start: with 3001 ms both are over the limit,
        // with 3000 neither is.
        Scene()->ExitScene();
        EXPECT_EQ(Lines("Analytics - LogTiming 2") - before, c.reported ? 2 : 0);
    }
}

TEST_F(SceneDirectorTest, ScreenReportSkipsLoadingButItsTimerAdvances) {
    SceneDirector* director = Director();
    app.engine().scenes().Register("Loading", [] { GameObject::Create("LoadingScreenStandIn"); });
    Open("Loading");
    app.Step();
    EXPECT_EQ(Lines("Analytics - LogScreen"), 0);

    clockMs += 30'000;
    app.Step();
    EXPECT_EQ(Lines("Analytics - LogScreen"), 0);
    // Despite its name the field holds the time at which the next report is due. It moves on by 30
    // seconds even though nothing was logged for Loading.
    EXPECT_EQ(director->_prevSendLogTime, clockMs + 30'000);

    Open("A");  // the scene's own report at creation
    EXPECT_EQ(Lines("Analytics - LogScreen - A"), 1);
    // The due time was set 30,000 ms ahead while Loading was up, and opening A didn't move it.
    // After 29,999 ms it is 1 ms away; the next millisecond reaches it, and reaching it is enough.
    clockMs += 29'999;
    app.Step();
    EXPECT_EQ(Lines("Analytics - LogScreen - A"), 1);
    clockMs += 1;
    app.Step();
    EXPECT_EQ(Lines("Analytics - LogScreen - A"), 2);
}

TEST_F(SceneDirectorTest, PauseAndResumeReachTheSceneAndSetTheFrameRate) {
    Open("A");
    app.engine().SetPaused(true);
    EXPECT_EQ(Scene()->pauses, 1);
    EXPECT_EQ(app.engine().targetFrameRate(), 30);
    app.engine().SetPaused(false);
    EXPECT_EQ(Scene()->resumes, 1);
    // The rate stays at 30 for five seconds after the resume: still 30 at 4.9 s, back to 60 at 5.1
    // s.
    app.RunSeconds(4.9f);
    EXPECT_EQ(app.engine().targetFrameRate(), 30);
    app.RunSeconds(0.2f);
    EXPECT_EQ(app.engine().targetFrameRate(), 60);

    // With low quality chosen the same wait runs out, at 5.2 s, but the rate remains 30.
    Option::SetOption(Option::OptionType::LowQuality, 1);
    app.engine().SetPaused(true);
    app.engine().SetPaused(false);
    app.RunSeconds(5.2f);
    EXPECT_EQ(app.engine().targetFrameRate(), 30);
}

TEST_F(SceneDirectorTest, SceneCreationFindsRootAndBuildsLetterBox) {
    Open("A");
    TestScene* scene = Scene();
    ASSERT_NE(scene->GetRoot(), nullptr);
    EXPECT_EQ(scene->GetRoot()->parent()->name(), "UI Root");
    EXPECT_EQ(scene->inits, 1);
    ASSERT_NE(scene->GetLetterBox(), nullptr);
    EXPECT_EQ(scene->GetLetterBox()->gameObject()->name(), "LetterBox");
    // The letter box hangs beside the scene's root, under the same parent, and not inside it.
    EXPECT_EQ(scene->GetLetterBox()->gameObject()->parent()->name(), "UI Root");
}

// One screen size with the result it must give. With bars false the remaining fields are not
// looked at, and sideBars tells left and right bars from top and bottom ones.
struct LetterBoxCase {
    int width, height;
    bool bars, sideBars;
    float scale;  // bar scale with the template's 4 px bar
    int backWidth, backHeight;
};

class LetterBoxTest : public FrameworkTest, public ::testing::WithParamInterface<LetterBoxCase> {};

TEST_P(LetterBoxTest, BarsFollowTheScreenAspect) {
    const LetterBoxCase c = GetParam();
    // These options take the place of the engine's screen size; the case
    // LetterBoxDefaultsToTheCurrentScreen covers running without them.
    Option::SetOption(Option::OptionType::Original_Screen_Width, c.width);
    Option::SetOption(Option::OptionType::Original_Screen_Height, c.height);
    GameObject* o = ResManager::GetObject_Inst("Common/", "Prefab_LetterBox", nullptr);
    ASSERT_NE(o, nullptr);
    LetterBox* box = o->AddComponent<LetterBox>();
    // Adding the component already lays the bars out once, so after the bar height is changed the
    // layout has to be run again for the scale to follow.
    box->_boxHeight = 4.0f;
    box->UpdateLetterBox();
    auto shown = [&](const char* name) { return o->Find(std::string("Root/") + name)->activeSelf(); };
    EXPECT_EQ(shown("Top"), c.bars && !c.sideBars);
    EXPECT_EQ(shown("Bottom"), c.bars && !c.sideBars);
    EXPECT_EQ(shown("Left"), c.bars && c.sideBars);
    EXPECT_EQ(shown("Right"), c.bars && c.sideBars);
    if (!c.bars) return;
    const char* bar = c.sideBars ? "Root/Left" : "Root/Top";
    EXPECT_FLOAT_EQ(o->Find(bar)->transform().localScale.x, c.scale);
    EXPECT_FLOAT_EQ(o->Find(bar)->transform().localScale.y, c.scale);
    UITexture* back = o->Find("Root/Back")->GetComponent<UITexture>();
    EXPECT_EQ(back->width(), c.backWidth);
    EXPECT_EQ(back->height(), c.backHeight);
}

// The layout is based on 720 x 1280, which 1080 x 1920 fits exactly. 1080 x 2340 keeps the width
// of 720 and becomes 1560 high: 280 too many, 140 for each bar, and 140 / 4 = 35. 1536 x 2048
// keeps the height of 1280 and becomes 960 wide: 240 too many, 120 for each bar, and 120 / 4 = 30.
INSTANTIATE_TEST_SUITE_P(Screens, LetterBoxTest,
                         ::testing::Values(LetterBoxCase{1080, 1920, false, false, 0, 0, 0},
                                           LetterBoxCase{1080, 2340, true, false, 35.0f, 720, 1560},
                                           LetterBoxCase{1536, 2048, true, true, 30.0f, 960, 1280}));

TEST_F(SceneDirectorTest, LetterBoxDefaultsToTheCurrentScreen) {
    app.engine().SetScreenSize(1080, 2340);
    GameObject* o = ResManager::GetObject_Inst("Common/", "Prefab_LetterBox", nullptr);
    ASSERT_NE(o, nullptr);
    // No call to UpdateLetterBox follows: adding the component must be enough to show the top bar
    // on this tall screen.
    o->AddComponent<LetterBox>();
    EXPECT_TRUE(o->Find("Root/Top")->activeSelf());
    EXPECT_FALSE(o->Find("Root/Left")->activeSelf());
}

TEST_F(SceneDirectorTest, LoadingScreenStepsAndPicture) {
    Loading* loading = Loading::Instance();
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(loading->gameObject()->activeSelf());
    // With this option set the picture is fixed at 1; with 0, further down, it is drawn from all
    // seven.
    Option::SetOption(Option::OptionType::Boys, 1);
    loading->StartLoading();
    EXPECT_TRUE(loading->gameObject()->activeSelf());
    EXPECT_EQ(loading->_pictureIndex, 1);
    EXPECT_FLOAT_EQ(loading->_nextValue, 0.5f);
    app.RunSeconds(3.0f);  // 0.3 per second, held at the next step
    EXPECT_FLOAT_EQ(loading->_curValue, 0.5f);
    Loading::AddLoadingStep();
    EXPECT_FLOAT_EQ(loading->_curValue, 0.5f);
    EXPECT_FLOAT_EQ(loading->_nextValue, 1.0f);
    // No frame runs between these calls, so the bar gets from 0.5 to 1 through the steps
    // themselves and not through time. Having more steps than the bar has room for must not push
    // it past 1.
    Loading::AddLoadingStep();
    Loading::AddLoadingStep();
    EXPECT_FLOAT_EQ(loading->_curValue, 1.0f);
    loading->EndLoading();
    EXPECT_FALSE(loading->gameObject()->activeSelf());
    EXPECT_EQ(Loading::Instance(), loading);  // made once

    Option::SetOption(Option::OptionType::Boys, 0);
    std::set<int> seen;
    // 200 evenly spread draws make missing one of seven pictures practically impossible, and
    // comparing whole sets also catches an index outside 1 to 7.
    for (int i = 0; i < 200; ++i) {
        loading->StartLoading();
        seen.insert(loading->_pictureIndex);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
}

class ButtonTarget : public Component {
    QD_COMPONENT(ButtonTarget)
  public:
    void Message(GameObject* btn) { got.push_back(btn->name()); }
    std::vector<std::string> got;
};

TEST_F(SceneDirectorTest, BuildButtonMessageReplacesEveryHandlerInactiveButtonsToo) {
    GameObject* ui = GameObject::Create("UI");
    GameObject* a = GameObject::Create("Pause", ui);
    // Item itself is active but sits under a switched-off parent, so a search that skips inactive
    // branches would leave its button without a handler.
    GameObject* b = GameObject::Create("Item", GameObject::Create("Hidden", ui));
    b->parent()->SetActive(false);
    int old = 0;
    // This earlier handler must be replaced, not joined: the list has to end with one entry, and
    // old has to stay 0.
    a->AddComponent<UIButton>()->onClick.push_back([&] { ++old; });
    b->AddComponent<UIButton>();
    ButtonTarget* target = GameObject::Create("Target")->AddComponent<ButtonTarget>();
    SceneDirector::BuildButtonMessage(ui, target, &ButtonTarget::Message);
    for (GameObject* o : {a, b}) {
        UIButton* button = o->GetComponent<UIButton>();
        ASSERT_EQ(button->onClick.size(), 1u);
        button->onClick.front()();
    }
    EXPECT_EQ(old, 0);
    EXPECT_EQ(target->got, (std::vector<std::string>{"Pause", "Item"}));
    // A handler whose target is gone does nothing.
    GameObject::Destroy(target->gameObject());
    // No frame passes after Destroy, so the handler must notice at once that its target is gone.
    // There is nothing left to inspect; the check is that the call returns.
    a->GetComponent<UIButton>()->onClick.front()();
}

TEST(UtilTest, TimeStampIsUtcPlusNineHours) {
    Util::SetClockSource([] { return int64_t{0}; });
    // With the clock at 0 what remains is the offset alone, 9 x 3600 x 1000 = 32,400,000 ms.
    EXPECT_EQ(Util::gettimeof64bit(), 9LL * 3600 * 1000);
    // The source is shared by the whole process, so the real clock is put back. The bound below
    // then shows that it counts milliseconds: a count in seconds would be about a thousand times
    // smaller.
    Util::SetClockSource({});
    const int64_t now = Util::gettimeof64bit() - Util::kUtcOffsetMilliseconds;
    EXPECT_GT(now, 1'600'000'000'000LL);
}

}  // namespace
