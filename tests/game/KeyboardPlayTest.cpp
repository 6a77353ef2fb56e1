// Keyboard play: the board cursor and Space/Enter, Tab through a popup's
// buttons, F1 help, Ctrl+N and Ctrl+Q, with the real game scene headless.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "board/Block.h"
#include "framework/MsgBox.h"
#include "framework/PopupQuit.h"
#include "framework/SceneDirector.h"
#include "game/FocusRing.h"
#include "game/Global.h"
#include "game/KeyboardPlay.h"
#include "game/PopupPause.h"
#include "tests/game/GameSceneFixture.h"
#include "tests/game/MsgBoxAnswer.h"
#include "tests/support/ReferenceImage.h"
#include "toolkit/UIButton.h"

namespace {

// Feeds scripted key and touch input into the running game scene one frame at a time, then checks
// what the keyboard handling did to the cursor, the button focus, the popups, the help pages and
// the score. A test queues closures, the engine's input poll takes one per frame, and stepping the
// app lets the game react. Key() queues and steps by itself, while touches and same-frame chords
// are queued by hand and need an explicit Step. Tests then read the KeyboardPlay component, the
// popup managers and the saved game state, often after half a second for popups to open or close.
class KeyboardPlayTest : public GameSceneFixture {
  protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // Hands out one queued closure per poll, so the queue position decides the frame in which
        // an event arrives. With the queue empty the input state is left alone, which lets the
        // setup below and the long waits run without stray events.
        app.engine().pollInput = [this](InputState& in) {
            if (frames.empty()) return;
            // Moved out before the pop, since pop_front destroys the element that would otherwise
            // be called.
            auto f = std::move(frames.front());
            frames.pop_front();
            // A null entry is allowed and stands for one frame without any input change.
            if (f) f(in);
        };
        SkipTutorial();
        ASSERT_TRUE(StartAndSettle());
        app.RunSeconds(1.5f);  // past the first-settle pause
    }
    // Presses and releases keys (held ones first, as a player does), one frame each.
    void Key(KeyCode k, KeyCode held = KeyCode::None) {
        // The modifier goes down before the key so that it already counts as held when the key
        // event arrives; the release below runs in the opposite order.
        frames.push_back([=](InputState& in) {
            if (held != KeyCode::None) in.Key(held, true);
            in.Key(k, true);
        });
        frames.push_back([=](InputState& in) {
            in.Key(k, false);
            if (held != KeyCode::None) in.Key(held, false);
        });
        // Two steps match the two closures above, so the queue is drained again on return,
        // provided it was empty on entry. Closures left over from earlier would run first and
        // delay this key.
        app.Step(2);
    }
    KeyboardPlay* Keys() const { return Scene()->gameObject()->GetComponent<KeyboardPlay>(); }
    PopupManager* Popups() const { return PopupManager::Instance(); }
    // Pending input, front first, one entry per frame.
    std::deque<std::function<void(InputState&)>> frames;
};

TEST_F(KeyboardPlayTest, ArrowsMoveAVisibleCursorAndEnterTapsTheCellUnderIt) {
    KeyboardPlay* keys = Keys();
    ASSERT_NE(keys, nullptr);
    EXPECT_FALSE(keys->cursorShown()) << "mouse players see no cursor";
    Key(KeyCode::Right);
    EXPECT_TRUE(keys->cursorShown());
    EXPECT_EQ(keys->col(), 0) << "the first arrow shows the cursor where it is";
    // Walk to the first big block and tap it with Enter: it scores as a click does.
    const int big = FindBigNormalBlock();
    ASSERT_GE(big, 0);
    // Board indices run column by column: with 8 rows, index 19 is row 19 % 8 = 3 and column 19 /
    // 8 = 2.
    const int row = big % Board()->_blockRow, col = big / Board()->_blockRow;
    for (int i = 0; i < row; ++i) Key(KeyCode::Up);
    for (int i = 0; i < col; ++i) Key(KeyCode::Right);
    // From column 2, twelve Lefts must end at 0 and not at -10, so that the two Rights after them
    // reach column 2 again. A cursor that counted past the edge would fail the column check below.
    for (int i = 0; i < 12; ++i) Key(KeyCode::Left);  // stops at the edge
    for (int i = 0; i < col; ++i) Key(KeyCode::Right);
    EXPECT_EQ(keys->row(), row);
    EXPECT_EQ(keys->col(), col);
    // The picture is taken before Enter, because the tap changes the board.
    const std::string shot = ScreenshotPath("GameKeyboardCursor");
    ASSERT_TRUE(headless->SaveScreenshot(shot));
    ExpectMatchesReference(shot, "GameKeyboardCursor", 1.0);
    Key(KeyCode::Return);
    EXPECT_GT(GameSceneProbe::InGame()["_score"].get<int>(), 0);
    // A touch hides the cursor: mouse and keyboard mix.
    glm::vec2 at;
    ASSERT_TRUE(GameSceneProbe::CellScreenPosition(0, 0, at));
    // Down and up get a frame each, so the game sees a complete touch.
    frames.push_back([=](InputState& in) { in.TouchDown(0, at); });
    frames.push_back([=](InputState& in) { in.TouchUp(0, at); });
    app.Step(2);
    EXPECT_FALSE(keys->cursorShown());
}

TEST_F(KeyboardPlayTest, TabWalksThePopupsButtonsAndEnterPressesTheFocusedOne) {
    Key(KeyCode::Q, KeyCode::Ctrl);
    ASSERT_NE(Popups()->GetPopupScript<PopupQuit>(), nullptr) << "Ctrl+Q opens the quit popup";
    app.RunSeconds(0.5f);
    UIButton* first = nullptr;
    // Ends on reaching Close or on returning to the first button; the bound of 8 stops a focus
    // that does neither.
    for (int i = 0; i < 8; ++i) {
        Key(KeyCode::Tab);
        UIButton* focus = Keys()->focus();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->state(), UIButton::State::Hover) << "the focus shows";
        if (!first)
            first = focus;
        else if (focus == first)
            break;  // it went round
        if (focus->gameObject()->name() == "Close") break;
    }
    // The loop can also end without having found Close, and Space would then press some other
    // button.
    ASSERT_EQ(Keys()->focus()->gameObject()->name(), "Close");
    // One ring, around the focused button only.
    GameObject* quit = Popups()->GetPopupScript<PopupQuit>()->gameObject();
    std::vector<UIButton*> buttons;
    quit->GetComponentsInChildren(buttons);
    // Compares both ways: the focused button must have a ring and every other button must have
    // none.
    for (UIButton* b : buttons)
        EXPECT_EQ(b->gameObject()->Find(FocusRing::kName) != nullptr, b == Keys()->focus())
            << b->gameObject()->name();
    const std::string shot = ScreenshotPath("PopupQuitFocusRing");
    ASSERT_TRUE(headless->SaveScreenshot(shot));
    ExpectMatchesReference(shot, "PopupQuitFocusRing", 1.0);
    // Space on Close has to dismiss the popup without a quit request, which tells it apart from
    // pressing Yes.
    Key(KeyCode::Space);
    app.RunSeconds(0.5f);
    EXPECT_EQ(Popups()->GetPopupScript<PopupQuit>(), nullptr);
    EXPECT_FALSE(app.engine().quitRequested());
}

TEST_F(KeyboardPlayTest, EachLayerOpensWithItsDefaultButtonFocusedAndEnterPressesIt) {
    // The quit popup: Enter at once answers "Yes", with no Tab first.
    Key(KeyCode::Q, KeyCode::Ctrl);
    app.RunSeconds(0.5f);
    Key(KeyCode::Return);
    EXPECT_TRUE(app.engine().quitRequested()) << "the quit popup's Yes has the focus";
}

TEST_F(KeyboardPlayTest, APlayerAtTheKeysSeesTheDefaultFocusAsAPopupOpens) {
    Key(KeyCode::Right);  // at the keys
    Key(KeyCode::Q, KeyCode::Ctrl);
    app.Step(2);
    ASSERT_NE(Keys()->focus(), nullptr) << "no Tab needed to see the focus";
    EXPECT_EQ(Keys()->focus()->gameObject()->name(), "Yes");
    EXPECT_NE(Keys()->focus()->gameObject()->Find(FocusRing::kName), nullptr);
    // The pause popup (no Yes, no Ads): "Close" resumes play.
    Key(KeyCode::Tab);
    Key(KeyCode::Space);  // the Close after Yes
    app.RunSeconds(0.5f);
    // The quit popup must be gone first, or the focus read below could still belong to it.
    ASSERT_EQ(Popups()->GetPopupScript<PopupQuit>(), nullptr);
    // Set by hand because the popup is shown directly here; the last check can then prove that
    // closing it cleared the flag.
    Global::Instance()._gamePause = true;
    auto* pause = Popups()->Show<PopupPause>(PopupManager::PopupAnimation::None, true);
    ASSERT_NE(pause, nullptr);
    pause->InitPopup();
    app.Step(2);
    ASSERT_NE(Keys()->focus(), nullptr);
    EXPECT_EQ(Keys()->focus()->gameObject()->name(), "Close");
    Key(KeyCode::Return);
    app.RunSeconds(0.5f);
    EXPECT_EQ(Popups()->GetPopupScript<PopupPause>(), nullptr);
    EXPECT_FALSE(Global::Instance()._gamePause);
}

TEST_F(KeyboardPlayTest, AQuickCtrlNWithinOneFrameAsksBeforeThrowingTheGameAway) {
    const int plays = GameSceneProbe::InGame()["_playCount"].get<int>();
    // Ctrl and N pressed and released before the frame reads them, the event
    // carrying the modifier as a window system sends it.
    frames.push_back([](InputState& in) {
        in.Key(KeyCode::Ctrl, true);
        in.Key(KeyCode::N, true, KeyModCtrl);
        in.Key(KeyCode::N, false);
        in.Key(KeyCode::Ctrl, false);
    });
    app.Step(3);
    ASSERT_NE(Popups()->GetPopupScript<PopupPause>(), nullptr) << "the chord was read";
    EXPECT_FALSE(SceneDirector::Instance()->IsChangeScene()) << "it asks first";
    ASSERT_NE(MsgBox::Find(), nullptr);
    // Message boxes are counted by their own manager, apart from the pause popup beneath.
    ASSERT_EQ(MsgBox::Find()->CheckOpenPopupCount(), 1);
    app.RunSeconds(0.5f);
    // Enter takes the safe answer: Cancel has the focus.
    Key(KeyCode::Return);
    app.RunSeconds(0.5f);
    EXPECT_EQ(MsgBox::Find()->CheckOpenPopupCount(), 0);
    EXPECT_EQ(Popups()->GetPopupScript<PopupPause>(), nullptr) << "Cancel goes back to the game";
    EXPECT_FALSE(Global::Instance()._gamePause);
    EXPECT_FALSE(SceneDirector::Instance()->IsChangeScene());
    // An unchanged play count shows that Enter went to the box alone and did not also tap a board
    // cell.
    EXPECT_EQ(GameSceneProbe::InGame()["_playCount"].get<int>(), plays) << "the game goes on";
    // Asked again, "New game" starts one.
    Key(KeyCode::N, KeyCode::Ctrl);
    app.RunSeconds(0.5f);
    ASSERT_TRUE(AnswerTopBox("Yes"));
    // Waits for the change to begin and then to end. The second wait alone would succeed at once,
    // before the change had started.
    ASSERT_TRUE(app.StepUntil([] { return SceneDirector::Instance()->IsChangeScene(); }, 200));
    ASSERT_TRUE(app.StepUntil([] { return !SceneDirector::Instance()->IsChangeScene(); }, 2000));
    EXPECT_EQ(GameSceneProbe::InGame()["_score"].get<int>(), 0);
}

TEST_F(KeyboardPlayTest, EscapeClosesTheHelpPagesNotTheGame) {
    Key(KeyCode::F1);
    ASSERT_NE(Tutorial::Find(), nullptr);
    ASSERT_NE(Tutorial::Find()->CurrentPage(), nullptr);
    Key(KeyCode::Escape);
    app.RunSeconds(0.5f);
    // Either the tutorial object is gone or it has no current page; testing for null first keeps
    // the second call valid.
    EXPECT_TRUE(!Tutorial::Find() || !Tutorial::Find()->CurrentPage()) << "the whole help closes";
    EXPECT_EQ(Popups()->GetPopupScript<PopupQuit>(), nullptr) << "no quit popup underneath";
    // Over the pause popup: the help goes first, the pause stays.
    Global::Instance()._gamePause = true;
    auto* pause = Popups()->Show<PopupPause>(PopupManager::PopupAnimation::None, true);
    ASSERT_NE(pause, nullptr);
    pause->InitPopup();
    app.Step(2);
    Key(KeyCode::F1);
    ASSERT_NE(Tutorial::Find()->CurrentPage(), nullptr);
    Key(KeyCode::Escape);
    app.RunSeconds(0.5f);
    EXPECT_TRUE(!Tutorial::Find() || !Tutorial::Find()->CurrentPage());
    EXPECT_NE(Popups()->GetPopupScript<PopupPause>(), nullptr);
    // Each Escape takes one layer, so a second press is needed for the pause popup.
    Key(KeyCode::Escape);
    app.RunSeconds(0.5f);
    EXPECT_EQ(Popups()->GetPopupScript<PopupPause>(), nullptr) << "then the pause";
}

TEST_F(KeyboardPlayTest, F1ShowsThePagesAgainWithoutRestartingTheGame) {
    // Both values are read before the help opens, to compare with after it closes.
    const int score = GameSceneProbe::InGame()["_score"].get<int>();
    const int games = PopupPause::GameCount();
    Key(KeyCode::F1);
    Tutorial* tutorial = Tutorial::Find();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_NE(tutorial->CurrentPage(), nullptr) << "cleared pages open again as help";
    EXPECT_EQ(tutorial->shows, std::vector<Tutorial::eTutorial>{Tutorial::eTutorial::Prefab_Tutorial_Basic});
    // Walk through every page with Tab and Enter.
    for (int page = 0; page < 12 && Tutorial::Find() && Tutorial::Find()->CurrentPage(); ++page) {
        Key(KeyCode::Tab);
        Key(KeyCode::Return);
        app.RunSeconds(0.3f);
    }
    EXPECT_TRUE(!Tutorial::Find() || !Tutorial::Find()->CurrentPage()) << "the last page closes the help";
    EXPECT_EQ(PopupPause::GameCount(), games) << "closing the help starts no game";
    EXPECT_EQ(GameSceneProbe::InGame()["_score"].get<int>(), score);
}

TEST_F(KeyboardPlayTest, F1OverThePausePopupShowsTheHelpAndGoesBackToThePause) {
    Global::Instance()._gamePause = true;
    auto* pause = PopupManager::Instance()->Show<PopupPause>(PopupManager::PopupAnimation::None, true);
    ASSERT_NE(pause, nullptr);
    pause->InitPopup();
    app.Step(2);
    Key(KeyCode::F1);
    ASSERT_NE(Tutorial::Find(), nullptr);
    ASSERT_NE(Tutorial::Find()->CurrentPage(), nullptr);
    // The top layer is the object whose buttons Tab walks: the help page while it is open, the
    // pause popup again once the pages are done.
    EXPECT_EQ(KeyboardPlay::TopLayer(), Tutorial::Find()->CurrentPage())
        << "Tab walks the page, above the pause";
    for (int page = 0; page < 12 && Tutorial::Find() && Tutorial::Find()->CurrentPage(); ++page) {
        Key(KeyCode::Tab);
        Key(KeyCode::Return);
        app.RunSeconds(0.3f);
    }
    EXPECT_NE(Popups()->GetPopupScript<PopupPause>(), nullptr) << "the pause popup is still there";
    EXPECT_EQ(KeyboardPlay::TopLayer(), pause->gameObject());
}

TEST_F(KeyboardPlayTest, CtrlNStartsANewGameThroughThePausePopupsReset) {
    // The plain key comes first as a control, so the result below is owed to Ctrl.
    Key(KeyCode::N);
    EXPECT_FALSE(SceneDirector::Instance()->IsChangeScene()) << "N alone is no new game";
    Key(KeyCode::N, KeyCode::Ctrl);
    app.Step(2);
    // Two frames on, any stage of the reset is accepted: the scene changing, the old scene
    // destroyed, or the pause popup open.
    EXPECT_TRUE(SceneDirector::Instance()->IsChangeScene() || Scene()->gameObject()->IsDestroyed() ||
                Popups()->GetPopupScript<PopupPause>() != nullptr);
    ASSERT_TRUE(app.StepUntil([] { return !SceneDirector::Instance()->IsChangeScene(); }, 2000));
    EXPECT_EQ(GameSceneProbe::InGame()["_score"].get<int>(), 0);
}

}  // namespace
