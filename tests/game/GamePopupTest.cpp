// The pause, result, agreement and quit popups opened through the popup
// manager in a headless game scene.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "board/InGameData.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/audio/AudioListener.h"
#include "framework/DefaultFocus.h"
#include "framework/InstanceMsg.h"
#include "framework/MsgBox.h"
#include "framework/PopupLoading.h"
#include "framework/PopupQuit.h"
#include "framework/base/Option.h"
#include "game/InputMark.h"
#include "game/PopupAgreement.h"
#include "game/PopupPause.h"
#include "game/PopupResult.h"
#include "game/PopupService.h"
#include "game/StoreConfirm.h"
#include "game/Tutorial.h"
#include "platform/DesktopStore.h"
#include "services/AdsIntegration.h"
#include "services/Leaderboard.h"
#include "tests/game/GamePopupFixture.h"
#include "tests/game/MsgBoxAnswer.h"
#include "tests/support/TempFolder.h"
#include "toolkit/UILabel.h"
#include "toolkit/UIScrollView.h"
#include "toolkit/UISprite.h"

namespace {

using eMenu = PopupPause::eMenu;

// Reads the sprite name a button shows. The UISprite's current name and the UIButton's
// normalSprite must agree for a plain name to come back; otherwise the result is a "<differ: a /
// b>" text that matches no expected name and puts both values in the failure message. A missing
// object, sprite or button gives "<missing>".
std::string SpriteOf(Component* popup, const std::string& path) {
    GameObject* o = popup->gameObject()->Find(path);
    auto* s = o ? o->GetComponent<UISprite>() : nullptr;
    auto* b = o ? o->GetComponent<UIButton>() : nullptr;
    if (!s || !b) return "<missing>";
    if (s->spriteName() != b->normalSprite)
        return "<differ: " + s->spriteName() + " / " + b->normalSprite + ">";
    return s->spriteName();
}
// "<missing>" keeps an absent label apart from one with empty text, which matters where a test
// expects "", as the rank line does.
std::string TextOf(Component* popup, const std::string& path) {
    GameObject* o = popup->gameObject()->Find(path);
    auto* l = o ? o->GetComponent<UILabel>() : nullptr;
    return l ? l->text() : "<missing>";
}
// Reads the object's own active flag, whatever the state of its parents. A path that finds nothing
// also gives false.
bool Shown(Component* popup, const std::string& path) {
    GameObject* o = popup->gameObject()->Find(path);
    return o && o->activeSelf();
}

// Adds started advertisements to the game scene of GamePopupFixture, and helpers that open the
// pause and result popups and run two frames, so that a test can press buttons and read sprites
// right after.
class GamePopupTest : public GamePopupFixture {
  protected:
    void SetUp() override {
        // The base set-up comes first: it stores the advertisement ids in Settings and installs
        // the service hooks before the integration is started.
        GamePopupFixture::SetUp();
        AdsIntegration::Instance()->Init();
    }
    PopupPause* OpenPause() {
        // Set by hand because the popup is opened straight through the manager here. Tests then
        // watch it return to false when the popup closes or a new game starts.
        Global::Instance()._gamePause = true;
        auto* p = Show<PopupPause>();
        p->InitPopup();
        app.Step(2);
        return p;
    }
    // Opens the result for a finished game with the given score. Each call makes a fresh "Data"
    // object, and `data` points at the latest one.
    PopupResult* OpenResult(int score, int prevHighScore) {
        data = GameObject::Create("Data")->AddComponent<InGameData>();
        data->_score = score;
        data->_prevHighScore = prevHighScore;
        // The best score after this game: 10 against an old best of 20 stays 20, while 12345
        // against 0 becomes 12345. The old best is kept apart in _prevHighScore, since after a
        // record the two differ.
        data->_highScore = std::max(score, prevHighScore);
        auto* p = Show<PopupResult>();
        p->InitPopup(data);
        app.Step(2);
        return p;
    }
    InGameData* data = nullptr;
};

// ---- pause ----

TEST_F(GamePopupTest, PauseShowsTheVersionAndTheStoredSwitches) {
    Option::SetOption(Option::OptionType::Option_Sound, 0);
    Option::SetOption(Option::OptionType::Option_Ads, 0);
    // The options above went straight to the store, so the switches held in memory have to be read
    // again before the popup opens.
    PopupPause::ReloadOption();  // as stored at the start of the process
    PopupPause* pause = OpenPause();
    EXPECT_EQ(TextOf(pause, "Version"), "V1.0.0");
    EXPECT_EQ(SpriteOf(pause, "Menu/Sound"), "sound_off");
    // Vibrate and Notice were not stored by this test, and are expected to read as on.
    EXPECT_EQ(SpriteOf(pause, "Menu/Vibrate"), "wave_on");
    EXPECT_EQ(SpriteOf(pause, "Menu/Notice"), "noti_on");
    EXPECT_EQ(SpriteOf(pause, "Menu/Ad"), "ads_off");
}

TEST_F(GamePopupTest, PauseShowsWhatTheProfileHolds) {
    // Each switch is on in two rows and off in the other two. The sprite for advertisements on is
    // plain "ads", without the "_on" ending of the other three.
    const struct {
        bool sound, wave, noti, ad;
        const char* shown[4];  // Sound, Vibrate, Notice, Ad
    } cases[] = {
        {true, true, true, true, {"sound_on", "wave_on", "noti_on", "ads"}},
        {false, true, false, true, {"sound_off", "wave_on", "noti_off", "ads"}},
        {true, false, true, false, {"sound_on", "wave_off", "noti_on", "ads_off"}},
        {false, false, false, false, {"sound_off", "wave_off", "noti_off", "ads_off"}},
    };
    PlayerProfile& profile = Global::Instance().profile();
    for (const auto& c : cases) {
        // In memory only: the popup shows the profile, not what the store holds.
        profile.SetOn(eMenu::sound, c.sound);
        profile.SetOn(eMenu::wave, c.wave);
        profile.SetOn(eMenu::noti, c.noti);
        profile.SetOn(eMenu::ad, c.ad);
        PopupPause* pause = OpenPause();
        EXPECT_EQ(SpriteOf(pause, "Menu/Sound"), c.shown[0]);
        EXPECT_EQ(SpriteOf(pause, "Menu/Vibrate"), c.shown[1]);
        EXPECT_EQ(SpriteOf(pause, "Menu/Notice"), c.shown[2]);
        EXPECT_EQ(SpriteOf(pause, "Menu/Ad"), c.shown[3]);
        // A switch set through the session while the popup is up shows at once.
        Global::Instance().SetSwitch(eMenu::ad, !c.ad);
        // No frame runs between the change and this check, so the open popup has to be told of the
        // change; picking it up on a later update would be too late.
        EXPECT_EQ(SpriteOf(pause, "Menu/Ad"), c.ad ? "ads_off" : "ads");
        Press(pause, "Close");
        // Gives the close time to finish. The popup has to be gone before the next row, so that
        // the next one is opened with that row's switches.
        app.Step(60);
        ASSERT_EQ(Manager()->GetPopupScript<PopupPause>(), nullptr);
    }
}

TEST_F(GamePopupTest, SoundOffMutesAtOnceAndSurvivesAfterClose) {
    PopupPause* pause = OpenPause();
    // A known starting volume, so that the zero below comes from the press.
    AudioListener::SetVolume(1.0f);
    Press(pause, "Menu/Sound");
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_EQ(SpriteOf(pause, "Menu/Sound"), "sound_off");
    Press(pause, "Menu/Vibrate");
    // Notice is pressed twice and ends up on again, so Close is expected to store 1 for it, while
    // Sound and Vibrate, pressed once, are stored as 0.
    Press(pause, "Menu/Notice");
    Press(pause, "Menu/Notice");
    EXPECT_EQ(SpriteOf(pause, "Menu/Vibrate"), "wave_off");
    EXPECT_EQ(SpriteOf(pause, "Menu/Notice"), "noti_on");
    EXPECT_FALSE(Prefs::HasKey("Option_Option_Sound")) << "flips wait for Close";

    Press(pause, "Close");
    EXPECT_FALSE(Global::Instance()._gamePause);
    EXPECT_FALSE(Manager()->IsOpenPopup<PopupPause>());
    // The default of -1 stands for a key that was not written, which keeps "stored as off" apart
    // from "not stored".
    EXPECT_EQ(Prefs::GetInt("Option_Option_Sound", -1), 0);
    EXPECT_EQ(Prefs::GetInt("Option_Option_Vibrate", -1), 0);
    EXPECT_EQ(Prefs::GetInt("Option_Option_Notice", -1), 1);
    PopupPause::ResetClassData();  // a restart
    // The switches in memory were just dropped, so "off" has to come from what Close stored.
    EXPECT_FALSE(PopupPause::IsMenuOn(eMenu::sound));
    // Pressing Sound from the restored "off" state flips it on, and the volume comes back in the
    // same call.
    Press(OpenPause(), "Menu/Sound");
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

// Follows a reset with advertisements on: question, interstitial, a wait of one second, then the
// scene change. During the wait the game stays paused and no scene is loaded.
TEST_F(GamePopupTest, ResetWithAdsShowsAReadyInterstitialAndStartsOneGameASecondLater) {
    MakeInterstitialReady();
    PopupPause* pause = OpenPause();
    Press(pause, "Reset");
    EXPECT_EQ(InterstitialsShown(), 0) << "the question comes first";
    ASSERT_TRUE(AnswerTopBox("Yes"));
    EXPECT_EQ(InterstitialsShown(), 1);
    app.RunSeconds(0.5f);
    Press(pause, "Reset");  // pressed again while waiting
    EXPECT_TRUE(AnswerTopBox("Yes"));
    EXPECT_EQ(InterstitialsShown(), 1) << "one advertisement on screen at a time";
    EXPECT_EQ(gameLoads, 0);
    EXPECT_TRUE(Global::Instance()._gamePause);
    // Together with the half second above this makes 1.1 s, just past the one-second wait. A wait
    // begun anew by the second press at 0.5 s would still be running here and fail the checks
    // below.
    app.RunSeconds(0.6f);
    EXPECT_FALSE(Global::Instance()._gamePause);
    EXPECT_TRUE(SceneDirector::Instance()->IsChangeScene());
    RunChange();
    // Two confirmed resets, one load: gameLoads goes up each time the "Game" scene is built.
    EXPECT_EQ(gameLoads, 1);
}

TEST_F(GamePopupTest, ResetWithoutAdsStartsTheNewGameAtOnceWithoutAnAdvertisement) {
    // The interstitial is ready on purpose: that none is shown at the end is then due to the
    // switch and not to a lack of advertisements.
    MakeInterstitialReady();
    PopupPause::SetMenuOn(eMenu::ad, false);
    PopupPause* pause = OpenPause();
    // Flips a switch without closing the popup, to see below that the reset stores it as Close
    // would.
    Press(pause, "Menu/Sound");
    Press(pause, "Reset");
    ASSERT_TRUE(AnswerTopBox("Yes"));
    EXPECT_TRUE(SceneDirector::Instance()->IsChangeScene());
    EXPECT_EQ(Prefs::GetInt("Option_Option_Sound", -1), 0) << "a reset saves the switches";
    Press(pause, "Reset");
    // The answer is not asserted, because a question need not appear while the scene is already
    // changing. What counts is the single load below.
    AnswerTopBox("Yes");
    RunChange();
    EXPECT_EQ(gameLoads, 1);
    EXPECT_EQ(InterstitialsShown(), 0);
}

TEST_F(GamePopupTest, AdBuysTheProductAndThePurchaseTurnsBothAdButtonsOff) {
    app.Step();  // the purchase component starts the store
    PopupPause* pause = OpenPause();
    // Opened while the pause popup is still up, so that one purchase has to refresh the buttons of
    // both.
    PopupResult* result = OpenResult(10, 20);
    EXPECT_EQ(SpriteOf(result, "Ad"), "ads");
    Press(pause, "Menu/Ad");
    ASSERT_EQ(fakes.store->purchases, std::vector<std::string>{"remove_ads"});
    // Stands for the store's answer. Until then the press has merely asked for the product, and
    // the popups are expected to change within this call, without a frame in between.
    fakes.store->Complete("remove_ads");
    EXPECT_FALSE(Global::Instance().IsAds());
    EXPECT_EQ(SpriteOf(pause, "Menu/Ad"), "ads_off");
    EXPECT_EQ(SpriteOf(result, "Ad"), "ads_off");
    // With advertisements off, "Ad" and "Restore" do nothing.
    Press(pause, "Menu/Ad");
    Press(pause, "Restore");
    Press(result, "Ad");
    // Still the one purchase from the first press: the later presses on both popups did not reach
    // the store.
    EXPECT_EQ(fakes.store->purchases.size(), 1u);
    EXPECT_EQ(fakes.store->restoreCount, 0);
}

TEST_F(GamePopupTest, HelpOpensTheSupportMail) {
    Settings::Set("support.mail", "help@example.org");
    Press(OpenPause(), "Help");
    ASSERT_EQ(fakes.urls->opened.size(), 1u);
    // rfind with position 0 can match only at the very start, so this checks the beginning of the
    // address and leaves open what follows it.
    EXPECT_EQ(fakes.urls->opened[0].rfind("mailto:help@example.org", 0), 0u) << fakes.urls->opened[0];
}

// "Help" and "Review" tell the player what to do instead when nothing can open
// the address: at once when the opener refuses, or when it fails a moment later.
TEST_F(GamePopupTest, SupportAndRateSayWhatToDoWhenNothingCanOpenTheAddress) {
    Settings::Set("support.mail", "help@example.org");
    enum class Outcome { Opened, RefusedAtOnce, FailsLater };
    const struct {
        const char* button;
        Outcome outcome;
        const char* said;  // part of the message, or null for none
    } cases[] = {
        {"Help", Outcome::Opened, nullptr},
        {"Help", Outcome::RefusedAtOnce, "Write to help@example.org"},
        {"Help", Outcome::FailsLater, "Write to help@example.org"},
        {"Review", Outcome::Opened, nullptr},
        {"Review", Outcome::RefusedAtOnce, "The page is https://example.org/store/quadrop"},
        {"Review", Outcome::FailsLater, "The page is https://example.org/store/quadrop"},
    };
    std::vector<std::string> said;
    // Takes the place of the on-screen message and collects the texts in the local list. The
    // fixture puts the hooks back when the test ends.
    ServiceHooks::Get().showInstantMessage = [&](const std::string& text, float) { said.push_back(text); };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(int(c.outcome)));
        said.clear();
        fakes.urls->opened.clear();
        // Set anew in each round, so a refusal does not carry over into the next one. With it on,
        // the opener refuses during the press itself.
        fakes.urls->handOnFails = c.outcome == Outcome::RefusedAtOnce;
        Component* popup = std::string(c.button) == "Help" ? static_cast<Component*>(OpenPause())
                                                           : static_cast<Component*>(OpenResult(10, 20));
        Press(popup, c.button);
        ASSERT_EQ(fakes.urls->opened.size(), 1u);
        // Checked before any frame runs: a refusal is reported at once, while a later failure must
        // not have been reported yet.
        EXPECT_EQ(said.size(), c.outcome == Outcome::RefusedAtOnce ? 1u : 0u);
        // Marks the address just opened as one that fails afterwards. The second run below gives
        // that failure time to arrive and be told to the player.
        if (c.outcome == Outcome::FailsLater) fakes.urls->failLater = fakes.urls->opened;
        app.RunSeconds(1.0f);
        if (c.said) {
            ASSERT_EQ(said.size(), 1u);
            EXPECT_NE(said[0].find(c.said), std::string::npos) << said[0];
        } else {
            EXPECT_TRUE(said.empty());
        }
        // Each round opens its own popup, so the old one is closed and given two frames to go.
        Manager()->CloseAllPopup();
        app.Step(2);
    }
}

// ---- result ----

TEST_F(GamePopupTest, ResultMarksANewRecordOnlyForAScoreAtOrAboveTheOldBest) {
    // The edges of the rule: equalling the old best counts as a record (100 against 100), one
    // point less does not (99), and a score of 0 is no record even though it equals an old best of
    // 0.
    const struct {
        int score, prev;
        bool record;
    } cases[] = {{0, 0, false}, {100, 100, true}, {101, 100, true}, {99, 100, false}, {12345, 0, true}};
    for (const auto& c : cases) {
        PopupResult* result = OpenResult(c.score, c.prev);
        EXPECT_EQ(Shown(result, "NewRecord"), c.record) << c.score << " vs " << c.prev;
        // "Static" is the counterpart of the badge: exactly one of the two is shown for any score.
        EXPECT_EQ(Shown(result, "Static"), !c.record) << c.score << " vs " << c.prev;
    }
    PopupResult* result = OpenResult(12345, 0);
    // The label's text is compared with its markup and with the thousands separator, so 12345 has
    // to read 12,345.
    EXPECT_EQ(TextOf(result, "Score"), "[I]12,345[-]");
    EXPECT_EQ(TextOf(result, "HighScore"), "[I]12,345[-]");
}

TEST_F(GamePopupTest, AnInterstitialFollowsEverySecondGameAfterTheThird) {
    MakeInterstitialReady();
    GameFactor* factor = Scene()->_gameFactor.Get();
    ASSERT_NE(factor, nullptr);
    // With these two values games 5, 7 and 9 are due: 5 - 3 = 2 is the first positive multiple of
    // 2. Game 3, where the difference is 0, is not due.
    factor->_interstitialCount = 3;
    factor->_interstitialTryCount = 2;
    // Adding the negated count brings it to zero, so that the loop's game numbers and the counter
    // agree whatever was counted before.
    PopupPause::AddGameCount(-PopupPause::GameCount());
    const bool due[] = {false, false, false, false, true, false, true, false, true};
    for (int game = 1; game <= 9; ++game) {
        PopupPause::AddGameCount(1);
        // The shown list keeps growing, so each game is judged by the difference it makes.
        const int before = InterstitialsShown();
        OpenResult(10, 0);
        EXPECT_EQ(InterstitialsShown() - before, due[game - 1] ? 1 : 0) << "game " << game;
        // The fake platform does not end the advertisement by itself. Without clearing this flag
        // the next one would be held back as if one were still on screen.
        AdsIntegration::Instance()->_isAds = false;  // the advertisement ended
    }
    PopupPause::SetMenuOn(eMenu::ad, false);
    // 9 + 2 = 11, and 11 - 3 = 8 is a multiple of 2, so the switch alone has to hold the
    // interstitial back.
    PopupPause::AddGameCount(2);  // game 11 would be due
    const int before = InterstitialsShown();
    OpenResult(10, 0);
    EXPECT_EQ(InterstitialsShown(), before) << "no interstitial once advertisements are off";
}

TEST_F(GamePopupTest, ResultButtonsStartOneGameOpenTheStoreAndShareTheScore) {
    PopupResult* result = OpenResult(4321, 5000);
    Press(result, "Review");
    EXPECT_EQ(fakes.urls->opened, std::vector<std::string>{"https://example.org/store/quadrop"});
    Press(result, "Share");
    ASSERT_EQ(fakes.share->texts.size(), 1u);
    EXPECT_NE(fakes.share->texts[0].find("4,321"), std::string::npos) << fakes.share->texts[0];
    Press(result, "Close");
    // A second press before the change has run must not start another game; gameLoads shows it
    // below.
    Press(result, "Close");
    RunChange();
    EXPECT_EQ(gameLoads, 1);
}

// ---- agreement ----

TEST_F(GamePopupTest, AgreementStartsPlayAtTheSecondTickAndStoresTheVersion) {
    // The count before the popup opens, so that initGames gives just the games begun from here on.
    const int games = PopupPause::GameCount();
    auto initGames = [&] { return PopupPause::GameCount() - games; };  // InitGame counts the game
    Option::SetOption(std::string_view("Prefab_Tutorial_Basic"), 1);   // the basic page is cleared
    auto* agreement = Show<PopupAgreement>();
    agreement->InitPopup(1);
    app.Step(2);
    EXPECT_FALSE(Shown(agreement, "Agree1/cb/check"));
    Press(agreement, "Agree1/cb");
    Press(agreement, "Agree1/cb");
    EXPECT_FALSE(agreement->_agree1) << "a second tick unticks";
    EXPECT_FALSE(Shown(agreement, "Agree1/cb/check"));
    // The third press: on, off, and on again, so the first box is ticked when the second one
    // follows.
    Press(agreement, "Agree1/cb");
    EXPECT_TRUE(Shown(agreement, "Agree1/cb/check"));
    EXPECT_EQ(Option::GetOption(Option::OptionType::ServicesPolicy, short(0)), 0);
    EXPECT_EQ(initGames(), 0);
    Press(agreement, "Agree2/cb");
    EXPECT_TRUE(Shown(agreement, "Agree2/cb/check"));
    // The stored value is the version handed to InitPopup, here 1. After the first tick alone it
    // still read 0.
    EXPECT_EQ(Option::GetOption(Option::OptionType::ServicesPolicy, short(0)), 1);
    EXPECT_FALSE(Manager()->IsOpenPopup<PopupAgreement>());
    EXPECT_EQ(initGames(), 1);
}

TEST_F(GamePopupTest, AgreementWithoutTheBasicPageClearedAsksForTheTutorial) {
    Option::SetOption(std::string_view("Prefab_Tutorial_Basic"), 0);
    const int before = Tutorial::Instance()->requestCount[0];
    auto* agreement = Show<PopupAgreement>();
    agreement->InitPopup(1);
    // The boxes are ticked in the opposite order to the test above. One tick asks for nothing,
    // whichever box it is; the tick that completes the pair asks for the tutorial once.
    Press(agreement, "Agree2/cb");
    EXPECT_EQ(Tutorial::Instance()->requestCount[0], before);
    Press(agreement, "Agree1/cb");
    EXPECT_EQ(Tutorial::Instance()->requestCount[0], before + 1);
}

TEST_F(GamePopupTest, AgreementCloseAsksToQuitAndBackKeepsTheTermsAsTheyWere) {
    auto* agreement = Show<PopupAgreement>();
    agreement->InitPopup(1);
    app.RunSeconds(0.5f);
    Press(agreement, "Agree1/cb");
    GameObject* view = agreement->gameObject()->Find("Terms1");
    // Moves the text away from its starting place, so that a rebuilt or reset view would show up
    // as a different position after the answer.
    view->GetComponent<UIScrollView>()->MoveRelative({0, 60, 0});
    const float scrolled = view->transform().localPosition.y;
    Press(agreement, "Close");
    // An answer the player sees, with the safe choice focused; no reload.
    ASSERT_TRUE(MsgBox::Find() && MsgBox::Find()->CheckOpenPopup());
    // The last open box is the one on top, the question that "Close" has just raised.
    GameObject* box = MsgBox::Find()->openBoxes().back().Get();
    EXPECT_EQ(TextOf(box->GetComponent<MsgBoxBase>(), "Background/Yes/Label"), "Quit");
    // The focus sits on the button that stays in the popup, so confirming without looking does not
    // quit.
    EXPECT_NE(box->Find("Background/Close")->GetComponent<DefaultFocus>(), nullptr);
    ASSERT_TRUE(AnswerTopBox("Close"));
    app.RunSeconds(0.5f);
    EXPECT_FALSE(SceneDirector::Instance()->IsChangeScene());
    EXPECT_EQ(gameLoads, 0);
    // The same pointer as before: the popup was kept, not closed and opened again.
    EXPECT_EQ(Manager()->GetPopupScript<PopupAgreement>(), agreement) << "the terms stay";
    EXPECT_TRUE(agreement->_agree1) << "the tick stays";
    EXPECT_FLOAT_EQ(view->transform().localPosition.y, scrolled) << "the scroll stays";
    // Turning back from quitting with one box ticked must leave no stored consent.
    EXPECT_FALSE(Prefs::HasKey("Option_ServicesPolicy"));
    // "Quit" quits.
    Press(agreement, "Close");
    ASSERT_TRUE(AnswerTopBox("Yes"));
    EXPECT_TRUE(app.engine().quitRequested());
}

TEST_F(GamePopupTest, AgreementMoreSignIsAHintAndTheTextEndsClearOfTheSoftEdge) {
    auto* agreement = Show<PopupAgreement>();
    agreement->InitPopup(1);
    for (const char* terms : {"Terms1", "Terms2"}) {
        SCOPED_TRACE(terms);
        GameObject* more = agreement->gameObject()->Find(std::string(terms) + "More");
        ASSERT_NE(more, nullptr);
        std::vector<UIButton*> buttons;
        more->GetComponentsInChildren(buttons, true);
        EXPECT_TRUE(buttons.empty()) << "nothing there to click";
        // A starts-with check: the wording has to open the label, and what follows it is left
        // free.
        EXPECT_EQ(TextOf(agreement, std::string(terms) + "More/Label").rfind("scroll for more", 0), 0u);
        // A blank last line: scrolled to the end, the last term is not cut by the fading edge.
        EXPECT_TRUE(TextOf(agreement, std::string(terms) + "/Text").ends_with("\n"));
    }
}

// Both terms texts are longer than their boxes: the wheel and a drag over a
// text scroll it, down to its last line and no further, and the box shows a
// "more" sign while text is hidden below.
TEST_F(GamePopupTest, AgreementTextsScrollByWheelAndDragAndShowThatThereIsMore) {
    std::deque<std::function<void(InputState&)>> frames;  // one entry per frame
    // Feeds the engine one queued entry per poll. An entry is taken off the queue before it runs,
    // an empty one stands for a frame without input, and an empty queue adds nothing.
    app.engine().pollInput = [&](InputState& in) {
        if (frames.empty()) return;
        auto f = std::move(frames.front());
        frames.pop_front();
        if (f) f(in);
    };
    auto* agreement = Show<PopupAgreement>();
    agreement->InitPopup(1);
    app.RunSeconds(0.5f);
    for (const char* terms : {"Terms1", "Terms2"}) {
        SCOPED_TRACE(terms);
        GameObject* view = agreement->gameObject()->Find(terms);
        ASSERT_NE(view, nullptr);
        GameObject* more = agreement->gameObject()->Find(std::string(terms) + "More");
        ASSERT_NE(more, nullptr);
        EXPECT_TRUE(more->activeInHierarchy()) << "text is hidden below at first";
        // The view's own height is added, so the point lies over the box of the current round and
        // not over the other one.
        const glm::vec2 over(360.0f, 640.0f + view->transform().position().y);
        const float start = view->transform().localPosition.y;
        frames.push_back([&](InputState& in) {
            in.MouseMove(over);
            in.MouseWheel({0, -1});
        });
        // The queued entry refers to variables of this round, so the queue has to run empty before
        // the round ends. The same holds for the drag below.
        app.RunSeconds(1.0f);
        const float wheeled = view->transform().localPosition.y;
        EXPECT_GT(wheeled, start + 20.0f) << "the wheel towards the user shows later lines";
        // A long drag upwards runs past the end and springs back to the last line.
        frames.push_back([&](InputState& in) { in.TouchDown(0, over); });
        // Ten moves of 60 add up to 600, the offset at which the finger is lifted. The index is
        // copied, because the loop is long over when the entries run, one per frame.
        for (int i = 1; i <= 10; ++i)
            frames.push_back([&, i](InputState& in) { in.TouchMove(0, over + glm::vec2(0, 60.0f * i)); });
        frames.push_back([&](InputState& in) { in.TouchUp(0, over + glm::vec2(0, 600.0f)); });
        // Long enough for the twelve queued touch entries and for the spring back to the last
        // line.
        app.RunSeconds(2.5f);
        EXPECT_GT(view->transform().localPosition.y, wheeled);
        EXPECT_FALSE(more->activeInHierarchy()) << "the last line is in view";
        EXPECT_FALSE(agreement->_agree1 || agreement->_agree2) << "scrolling ticks nothing";
    }
    // The hook refers to the local queue, so it must not be polled once the test body has ended.
    app.engine().pollInput = nullptr;
}

TEST_F(GamePopupTest, AgreementNamesWhatTheLeaderboardSendsOnlyWhenItIsOn) {
    auto* agreement = Show<PopupAgreement>();
    agreement->InitPopup(1);
    const std::string plain = TextOf(agreement, "Terms2/Text");
    EXPECT_EQ(plain.find("leaderboard"), std::string::npos);
    // Closed without animation and given two frames, so that the next Show builds the text anew
    // with the server settings below.
    Manager()->Close(agreement->gameObject(), PopupManager::PopupAnimation::None);
    app.Step(2);

    Settings::Set("server.host", "scores.example.org");
    Settings::Set("server.port", "8080");
    agreement = Show<PopupAgreement>();
    agreement->InitPopup(1);
    const std::string text = TextOf(agreement, "Terms2/Text");
    // The line goes after the last term, before the blank line that ends the text.
    ASSERT_TRUE(plain.ends_with("\n"));
    // Takes the final line break off the plain text, adds the leaderboard line and puts the break
    // back. Nothing is inserted in between, so any separator from the last term has to come from
    // LeaderboardPrivacyLine itself. Host and port appear joined as host:port.
    EXPECT_EQ(text, plain.substr(0, plain.size() - 1) +
                        PopupAgreement::LeaderboardPrivacyLine("scores.example.org:8080") + "\n");
    EXPECT_NE(text.find("your score and a random player id"), std::string::npos);
}

// ---- leaderboard rank on the result ----

TEST_F(GamePopupTest, ResultShowsTheRankOnceTheLeaderboardAnswers) {
    EXPECT_EQ(TextOf(OpenResult(10, 20), "Rank"), "");  // off: nothing
    // The popup opened without a server has to be gone before the next one is opened with the
    // leaderboard on.
    Manager()->Close(Manager()->GetPopupScript<PopupResult>()->gameObject(),
                     PopupManager::PopupAnimation::None);
    app.Step(2);

    Settings::Set("server.host", "127.0.0.1");
    Leaderboard* board = Leaderboard::Instance();
    board->SubmitScore(10);  // the connector is not started: nothing goes, no rank yet
    PopupResult* result = OpenResult(10, 20);
    EXPECT_EQ(TextOf(result, "Rank"), "");
    // The answer arrives while the popup is open.
    board->_rank = 3;
    board->_playerCount = 1200;
    // Together with the two fields set above this plays the part of the server's answer. The open
    // popup has to take it up within the call, as no frame runs before the check.
    board->OnRank();
    EXPECT_EQ(TextOf(result, "Rank"), "Rank 3 of 1,200");
    // Rank 0 gives an empty text, and so does a rank beyond the number of players, such as 6 of 5.
    EXPECT_EQ(PopupResult::RankText(0, 5), "");
    EXPECT_EQ(PopupResult::RankText(6, 5), "");
}

// ---- quit ----

TEST_F(GamePopupTest, QuitCloseStaysAndYesQuits) {
    auto* quit = Show<PopupQuit>();
    quit->InitPopup();
    // Closing takes effect within the press: the manager no longer counts the popup as open,
    // although no frame has run.
    Press(quit, "Close");
    EXPECT_FALSE(Manager()->IsOpenPopup<PopupQuit>());
    EXPECT_FALSE(app.engine().quitRequested());
    quit = Show<PopupQuit>();
    Press(quit, "Yes");
    // Quitting is a request noted by the engine, so the test can go on and read it.
    EXPECT_TRUE(app.engine().quitRequested());
}

TEST_F(GamePopupTest, TheBackKeyActsAsClose) {
    PopupPause* pause = OpenPause();
    (void)pause;
    // CloseTopPopup is what the back key triggers. The cleared pause flag shows that the popup's
    // own closing steps ran, beyond merely leaving the screen.
    EXPECT_TRUE(Manager()->CloseTopPopup());
    EXPECT_FALSE(Global::Instance()._gamePause);
    PopupResult* result = OpenResult(5, 0);
    (void)result;
    EXPECT_TRUE(Manager()->CloseTopPopup());
    RunChange();
    EXPECT_EQ(gameLoads, 1) << "the back key on the result popup starts a new game";
}

}  // namespace

namespace {

TEST_F(GamePopupTest, ThePurchaseKeepsOneLoadingPopupUntilTheStoreAnswers) {
    app.Step();
    PopupPause* pause = OpenPause();
    Global::ShowLoading(false);  // none up: nothing happens
    EXPECT_FALSE(Global::IsLoading());
    Press(pause, "Menu/Ad");
    EXPECT_TRUE(Global::IsLoading());
    EXPECT_TRUE(Manager()->IsOpenPopup<PopupLoading>());
    // Kept to compare by address: a second request for loading must find this same object and not
    // stack another popup over it.
    GameObject* first = Manager()->GetPopup<PopupLoading>();
    Global::ShowLoading(true);
    EXPECT_EQ(Manager()->GetPopup<PopupLoading>(), first) << "a second request keeps the one up";
    // The store's refusal has to take the loading popup down as a success would, while the pause
    // popup beneath it stays open.
    fakes.store->Fail("remove_ads", store::PurchaseFailureReason::UserCancelled);
    EXPECT_FALSE(Global::IsLoading());
    EXPECT_FALSE(Manager()->IsOpenPopup<PopupLoading>());
    EXPECT_TRUE(Global::Instance().IsAds()) << "a cancelled purchase leaves advertisements on";
    EXPECT_TRUE(Manager()->IsOpenPopup<PopupPause>());
}

TEST_F(GamePopupTest, RestoreAsksTheStoreWhileAdvertisementsAreOnAndSaysWhatHappened) {
    std::vector<std::string> said;
    ServiceHooks::Get().showInstantMessage = [&](const std::string& text, float) { said.push_back(text); };
    app.Step();
    PopupPause* pause = OpenPause();
    // The first of three presses, each with its own outcome: no receipt, then a receipt, then
    // advertisements already off. The list at the end checks the three messages in that order.
    Press(pause, "Restore");
    EXPECT_TRUE(Global::Instance().IsAds()) << "no receipt: nothing to restore";
    ASSERT_NE(fakes.store->product("remove_ads"), nullptr);
    fakes.store->product("remove_ads")->hasReceipt = true;
    Press(pause, "Restore");
    // The restore is given two frames to be answered before its effect is checked.
    app.Step(2);
    EXPECT_FALSE(Global::Instance().IsAds()) << "the receipt restores the purchase";
    EXPECT_EQ(SpriteOf(pause, "Menu/Ad"), "ads_off");
    EXPECT_FALSE(Global::IsLoading());
    Press(pause, "Restore");
    EXPECT_EQ(said,
              (std::vector<std::string>{PopupService::kNothingToRestoreText, PopupService::kRestoredText,
                                        "Advertisements are already off"}));
}

// The desktop store asks before it buys: "Buy" buys, "Cancel" and the back key
// cancel; with the setting off it buys at once.
TEST_F(GamePopupTest, DesktopPurchaseAsksFirstWithTheProductAndBuyOrCancel) {
    enum class Answer { Buy, Cancel, BackKey, NotAsked };
    // The rounds that must not buy come before those that do. Each round sets up its own store,
    // receipts and switch, so a purchase in one does not count in the next.
    for (Answer answer : {Answer::Cancel, Answer::BackKey, Answer::Buy, Answer::NotAsked}) {
        SCOPED_TRACE(int(answer));
        // A new folder per round: a receipt left by "Buy" would otherwise make the last round look
        // bought before it starts.
        TempFolder receipts;
        Settings::Set("store.desktop.confirm", answer == Answer::NotAsked ? "false" : "true");
        Settings::Set("store.desktop.price", "US$ 1.99");
        // Replaces the fake store with the desktop one, which from here on belongs to the
        // platform.
        Platform::Set(std::unique_ptr<StoreService>(new DesktopStore(receipts.path())));
        StoreConfirm::Install();
        PopupPause::SetMenuOn(eMenu::ad, true);
        // The purchase component was started with the earlier store, so it is initialized again to
        // work with the one just set.
        Scene()->gameObject()->GetComponent<InAppPurchase>()->InitializePurchasing();
        PopupPause* pause = OpenPause();
        Press(pause, "Menu/Ad");
        MsgBox* boxes = MsgBox::Find();
        const bool asked = boxes && boxes->CheckOpenPopup();
        EXPECT_EQ(asked, answer != Answer::NotAsked);
        if (asked) {
            GameObject* box = boxes->openBoxes().back().Get();
            ASSERT_NE(box, nullptr);
            Component* shown = box->GetComponent<MsgBoxBase>();
            EXPECT_NE(TextOf(shown, "Msg").find("No Ads"), std::string::npos);
            // The price is the text from the setting above, shown as it was written there.
            EXPECT_NE(TextOf(shown, "Msg").find("for US$ 1.99"), std::string::npos) << TextOf(shown, "Msg");
            EXPECT_NE(box->Find("Background/Close")->GetComponent<DefaultFocus>(), nullptr)
                << "Enter cancels: Cancel has the focus";
            EXPECT_EQ(TextOf(shown, "Background/Yes/Label"), "Buy");
            EXPECT_EQ(TextOf(shown, "Background/Close/Label"), "Cancel");
            EXPECT_TRUE(Global::Instance().IsAds()) << "nothing is bought before the answer";
            if (answer == Answer::BackKey)
                EXPECT_TRUE(boxes->CloseTopMsg());
            else
                Press(shown, answer == Answer::Buy ? "Background/Yes" : "Background/Close");
        }
        // Frames for the answer to reach the store and for the question to close.
        app.Step(30);
        const bool bought = answer == Answer::Buy || answer == Answer::NotAsked;
        EXPECT_EQ(!Global::Instance().IsAds(), bought);
        // The receipt file exists exactly when the purchase went through; a cancelled one leaves
        // nothing on disk.
        EXPECT_EQ(std::filesystem::exists(receipts.file(DesktopStore::kFileName)), bought);
        EXPECT_FALSE(Global::IsLoading()) << "the answer closes the loading popup";
        EXPECT_FALSE(MsgBox::Find()->CheckOpenPopup());
        // A purchase just made is thanked on screen.
        bool thanked = false;
        if (InstanceMsg* messages = InstanceMsg::Find()) {
            std::vector<UILabel*> labels;
            messages->gameObject()->GetComponentsInChildren(labels);
            // One label with the thanks is enough, wherever it sits among the messages.
            for (UILabel* l : labels) thanked = thanked || l->text().find("Thank you") != std::string::npos;
        }
        EXPECT_EQ(thanked, bought);
        Manager()->CloseAllPopup();
        app.Step(2);
    }
}

}  // namespace

namespace {

TEST_F(GamePopupTest, TheSceneBaseGivesTheSceneRootATouchMark) {
    GameObject* root = GameObject::FindRoot("Root");
    ASSERT_NE(root, nullptr);
    // The fixture's scene adds no InputMark to "Root" itself, so the mark has to come from the
    // components placed there.
    auto* mark = root->GetComponent<InputMark>();
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->_prefabMark);
    // Asks for a mark at a screen point, which shows that the prefab can really be put on screen
    // and is not just set.
    EXPECT_NE(mark->ShowMark({360, 640}), nullptr);
}

}  // namespace
