// The tutorial pages: one page at a time on the tutorial layer, the refusal
// rules, the "Close" presses, the blurred background by memory class, the
// cleared flag kept in the preferences (also for a new engine on the same data
// folder), a missing page template, and the basic page at the game's start
// gate closed by touches through the toolkit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppServices.h"
#include "data/ResManager.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/assets/Material.h"
#include "game/CompTutorial.h"
#include "game/PopupPause.h"
#include "game/Tutorial.h"
#include "game/TutorialPacer.h"
#include "tests/board/BoardFixture.h"
#include "tests/game/GameSceneFixture.h"
#include "tests/support/AssetTreeApp.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UISprite.h"
#include "toolkit/UITexture.h"

namespace {

using eTutorial = Tutorial::eTutorial;

// The key joins "Option_" and the page's name, so tests can read the stored flag straight from
// Prefs as well as through IsClear.
std::string Key(eTutorial t) {
    return std::string("Option_") + Tutorial::Name(t);
}

// Looks the layer up with Find rather than Instance, because Instance makes a layer when there is
// none and a mere question must not do that. Gives null when there is no layer, no current page,
// or a page without its component.
CompTutorial* OpenPage() {
    Tutorial* t = Tutorial::Find();
    GameObject* page = t ? t->CurrentPage() : nullptr;
    return page ? page->GetComponent<CompTutorial>() : nullptr;
}

// Pages under the layer (objects carrying a CompTutorial).
int PageCount() {
    // No layer counts as no pages, which is the usual state once the last page has closed.
    Tutorial* t = Tutorial::Find();
    if (!t) return 0;
    std::vector<CompTutorial*> pages;
    t->gameObject()->GetComponentsInChildren(pages, true);
    return static_cast<int>(pages.size());
}

// Sends the presses straight to the page's Message, without touches or buttons. The button is
// looked up once, before the first press, since a press may close the page. A failed ASSERT here
// leaves only this helper, and the calling test goes on.
void PressClose(CompTutorial* page, int times) {
    GameObject* close = page->gameObject()->Find("Card/Close");
    ASSERT_NE(close, nullptr);
    for (int i = 0; i < times; ++i) page->Message(close);
}

// --- pages asked for by the board -------------------------------------------

class TutorialBoardTest : public BoardFixture {
  protected:
    // The hook is what turns a placed block into a request for a page. Without it the fills below
    // would place their blocks and ask for nothing.
    void SetUp() override {
        BoardFixture::SetUp();
        onSpecialBlockPlaced = Tutorial::ShowForBlock;  // as the game scene hands it to the board
    }
    // A board whose first placed subject is a star (row 0), with an ice block
    // and a heart block placed after it.
    void FillWithStarIceAndHeart() {
        // The lambda takes a copy of the count, so it need not hold the fixture itself.
        const int plays = fillPlays;
        SetLayout(
            {"BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGB", "BGBGBGBG", "GBGBGBGR", "BGBGBGBG", "SbGBGBGB"},
            [plays](nlohmann::json& j) {
                // With eight cells to a row, 2 + 7 * 8 = 58 is column 2 of row 7. The star is in
                // row 0, so the heart's request comes after the star's.
                j["cells"][2 + 7 * 8][3] = 2;  // the red heart block, placed last
                j["counters"]["plays"] = plays;
            });
    }
    // The plays written into the next layout. It is read when a fill starts, so a test must set it
    // before calling FillWithStarIceAndHeart.
    int fillPlays = 50;
    // Presses as many times as the page itself asks for, so it closes pages of any number of
    // steps. The frame afterwards lets the closed page go before the next fill.
    void ClosePage() {
        CompTutorial* page = OpenPage();
        ASSERT_NE(page, nullptr);
        PressClose(page, page->touchCount);
        app.Step();
    }
};

// Runs the same fill four times. Each closed page sets its flag, so the winner moves from star to
// ice to heart, and the fourth fill finds nothing left to show.
TEST_F(TutorialBoardTest, FirstPlacedSubjectWinsAndTheOthersWaitForALaterBlock) {
    InitBoard();
    FillWithStarIceAndHeart();
    Tutorial* layer = Tutorial::Find();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->shows, std::vector<eTutorial>{eTutorial::Prefab_Tutorial_Balloon});
    EXPECT_EQ(PageCount(), 1);
    EXPECT_EQ(layer->CurrentPage()->name(), "Prefab_Tutorial_Balloon");
    // requestCount grows on refused requests too, while shows lists only the pages that opened.
    // Together they prove that the ice block did ask and was turned down.
    EXPECT_EQ(layer->requestCount[static_cast<int>(eTutorial::Prefab_Tutorial_Lock)], 1) << "asked, refused";
    EXPECT_EQ(layer->requestCount[static_cast<int>(eTutorial::Prefab_Tutorial_Heart)], 1) << "asked, refused";

    ClosePage();
    EXPECT_EQ(Tutorial::Find(), nullptr) << "the layer goes with its page";
    EXPECT_EQ(Prefs::GetInt(Key(eTutorial::Prefab_Tutorial_Balloon)), 1);
    EXPECT_FALSE(Tutorial::IsClear(eTutorial::Prefab_Tutorial_Lock));

    // The next fill: the star's page is cleared, so the ice block placed next wins.
    FillWithStarIceAndHeart();
    ASSERT_NE(Tutorial::Find(), nullptr);
    // The list holds one entry, not two, because the first layer went with its page and this is a
    // new one with its own record.
    EXPECT_EQ(Tutorial::Find()->shows, std::vector<eTutorial>{eTutorial::Prefab_Tutorial_Lock});
    ClosePage();
    FillWithStarIceAndHeart();
    ASSERT_NE(Tutorial::Find(), nullptr);
    EXPECT_EQ(Tutorial::Find()->shows, std::vector<eTutorial>{eTutorial::Prefab_Tutorial_Heart});
    ClosePage();

    // Everything cleared: nothing opens any more.
    FillWithStarIceAndHeart();
    EXPECT_EQ(OpenPage(), nullptr);
    EXPECT_EQ(PageCount(), 0);
}

TEST_F(TutorialBoardTest, NoPageOpensWhileThePlaysAreGone) {
    InitBoard();
    fillPlays = 0;
    FillWithStarIceAndHeart();
    EXPECT_EQ(OpenPage(), nullptr);
    EXPECT_EQ(PageCount(), 0);
    // A refusal must leave the preferences untouched. HasKey is stricter than IsClear here, as it
    // would also notice a flag written as 0.
    for (int i = 0; i < Tutorial::kCount; ++i) EXPECT_FALSE(Prefs::HasKey(Key(static_cast<eTutorial>(i))));

    // One play is the smallest count that lets a page open, so 0 and 1 together fix the boundary.
    fillPlays = 1;
    FillWithStarIceAndHeart();
    ASSERT_NE(OpenPage(), nullptr);
    EXPECT_EQ(OpenPage()->GetTutorial(), eTutorial::Prefab_Tutorial_Balloon);
}

TEST_F(TutorialBoardTest, OnlyCloseCountsAndThePageClosesOnItsLastPress) {
    const int touchCounts[] = {1, 2, 3};
    GameObject* other = GameObject::Create("Other");
    for (int touchCount : touchCounts) {
        SCOPED_TRACE(touchCount);
        const eTutorial subject = eTutorial::Prefab_Tutorial_Heart;
        // Takes back the cleared flag set by the previous pass. Otherwise Show would refuse the
        // page from the second count on.
        Option::SetOption(std::string_view(Tutorial::Name(subject)), 0);
        ASSERT_TRUE(Tutorial::Instance()->Show(subject));
        CompTutorial* page = OpenPage();
        ASSERT_NE(page, nullptr);
        // Overrides the count on the open page, so one template serves for all three cases.
        page->touchCount = touchCount;
        GameObject* close = page->gameObject()->Find("Card/Close");
        ASSERT_NE(close, nullptr);
        // Neither another object nor a null sender may count as a press, so the counter must still
        // be 0 after both.
        page->Message(other);
        page->Message(nullptr);
        EXPECT_EQ(page->accumTouchCount, 0);
        // Sends all presses but the last: none for a count of 1, two for a count of 3.
        for (int i = 1; i < touchCount; ++i) page->Message(close);
        EXPECT_EQ(OpenPage(), page) << "still open before the last press";
        EXPECT_FALSE(Tutorial::IsClear(subject));
        page->Message(close);
        EXPECT_TRUE(page->isClose);
        EXPECT_TRUE(Tutorial::IsClear(subject));
        // The layer must be gone at once, within the press and before any frame runs.
        EXPECT_EQ(Tutorial::Find(), nullptr);
        // A press that arrives after the close (same frame) closes nothing more.
        page->Message(close);
        EXPECT_EQ(Tutorial::Find(), nullptr) << "no new layer made by a late press";
        app.Step();
        EXPECT_EQ(PageCount(), 0);
    }
}

TEST_F(TutorialBoardTest, TheFirstPressShowsTheSecondStep) {
    ASSERT_TRUE(Tutorial::Instance()->Show(eTutorial::Prefab_Tutorial_Lock));
    // Gives the page one frame to run before its steps and dots are looked at.
    app.Step();
    CompTutorial* page = OpenPage();
    ASSERT_NE(page, nullptr);
    GameObject* root = page->gameObject();
    // A path that leads to no object reads as not active.
    auto active = [root](const char* path) {
        GameObject* o = root->Find(path);
        return o && o->activeSelf();
    };
    auto dot = [root](const char* path) {
        GameObject* o = root->Find(path);
        UISprite* s = o ? o->GetComponent<UISprite>() : nullptr;
        return s ? s->spriteName() : std::string();
    };
    EXPECT_TRUE(active("Card/Step1"));
    EXPECT_FALSE(active("Card/Step2"));
    EXPECT_TRUE(active("Card/Close/Step1"));
    EXPECT_EQ(dot("Card/Dots/Dot1"), CompTutorial::kDotOn);
    EXPECT_EQ(dot("Card/Dots/Dot2"), CompTutorial::kDotOff);
    // One press turns this page without closing it, so the same root can be looked at again.
    PressClose(page, 1);
    EXPECT_FALSE(active("Card/Step1"));
    EXPECT_TRUE(active("Card/Step2"));
    EXPECT_FALSE(active("Card/Close/Step1"));
    EXPECT_TRUE(active("Card/Close/Step2"));
    EXPECT_EQ(dot("Card/Dots/Dot1"), CompTutorial::kDotOff);
    EXPECT_EQ(dot("Card/Dots/Dot2"), CompTutorial::kDotOn);
}

// The sizes show that the switch to a blurred background lies somewhere above 1500 MB and at or
// below 4096 MB; the exact limit is not tested.
TEST_F(TutorialBoardTest, LayerSitsAboveEverythingAndLargeMemoryDevicesBlurTheBackground) {
    const struct {
        int memoryMB;
        bool blur;
    } cases[] = {{4096, true}, {1500, false}, {800, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.memoryMB);
        // The memory size is set before the layer is made and the page shown, so the whole pass
        // runs under it.
        ResManager::Instance()->SetUpDevice(true, true, c.memoryMB);
        Option::SetOption(std::string_view(Tutorial::Name(eTutorial::Prefab_Tutorial_Heart)), 0);
        Tutorial* layer = Tutorial::Instance();
        EXPECT_EQ(layer->gameObject()->name(), Tutorial::kLayerName);
        ASSERT_NE(layer->gameObject()->parent(), nullptr);
        EXPECT_EQ(layer->gameObject()->parent()->name(), "Root");
        UIPanel* panel = layer->GetComponent<UIPanel>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->depth(), Tutorial::BaseDepth);
        EXPECT_EQ(panel->sortingOrder(), 1);
        ASSERT_TRUE(layer->Show(eTutorial::Prefab_Tutorial_Heart));
        GameObject* blur = layer->CurrentPage()->Find(Tutorial::kBlurName);
        EXPECT_EQ(blur != nullptr, c.blur);
        if (blur) {
            UITexture* tex = blur->GetComponent<UITexture>();
            ASSERT_NE(tex, nullptr);
            EXPECT_EQ(tex->depth(), -10);
            // The design area is 720 by 1280, so 724 by 1284 reaches two units past each edge even
            // before the scale of 1.4.
            EXPECT_EQ(tex->width(), 724);
            EXPECT_EQ(tex->height(), 1284);
            EXPECT_EQ(blur->transform().localScale, glm::vec3(1.4f, 1.4f, 1.0f));
            ASSERT_NE(tex->material(), nullptr);
            EXPECT_TRUE(tex->material()->isBlur());
            EXPECT_FLOAT_EQ(tex->material()->blurRadius(), 3.0f);
            EXPECT_EQ(tex->mainTexture(), layer->backgroundTexture());
            EXPECT_EQ(tex->color(), glm::vec4(0, 0, 0, 1));
        }
        // Closes the page directly and runs a frame, so the next pass gets a fresh layer under its
        // own memory size.
        layer->Close(layer->CurrentPage());
        app.Step();
    }
}

// --- a resource tree without most page templates ------------------------------

TEST(TutorialAssetsTest, MissingTemplateShowsNothingAndStaysDue) {
    AssetTreeApp app;
    // Only the heart page has a template in this tree. It carries no CompTutorial and its Close
    // sits directly under the root, so PressClose, which looks for "Card/Close", cannot be used on
    // it.
    app.Write(
        "Tutorial/Prefab_Tutorial_Heart.prefab.xml",
        R"(<Object name="Prefab_Tutorial_Heart"><Object name="Close"><Component type="UIButton"/></Object></Object>)");
    LogCapture log;
    Tutorial* layer = Tutorial::Instance();
    EXPECT_FALSE(layer->Show(eTutorial::Prefab_Tutorial_Balloon));
    EXPECT_TRUE(log.Contains("Tutorial/Prefab_Tutorial_Balloon"));
    EXPECT_TRUE(layer->shows.empty());
    // A failed load must not mark the page as cleared, or the player would never get to see it.
    EXPECT_FALSE(Tutorial::IsClear(eTutorial::Prefab_Tutorial_Balloon));
    EXPECT_FALSE(layer->Show(eTutorial::Prefab_Tutorial_Balloon)) << "tried again, still missing";
    EXPECT_EQ(layer->requestCount[static_cast<int>(eTutorial::Prefab_Tutorial_Balloon)], 2);

    // A template without its component gets one that knows the page.
    ASSERT_TRUE(layer->Show(eTutorial::Prefab_Tutorial_Heart));
    CompTutorial* page = OpenPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetTutorial(), eTutorial::Prefab_Tutorial_Heart);
    // The button has no handlers until the page has run once, so this frame must come before the
    // onClick checks.
    app.Step();
    GameObject* close = page->gameObject()->Find("Close");
    ASSERT_NE(close, nullptr);
    UIButton* button = close->GetComponent<UIButton>();
    ASSERT_NE(button, nullptr);
    ASSERT_FALSE(button->onClick.empty()) << "the page routes its buttons when it first runs";
    // Two presses, each going through a copy of the handler list, because a handler may close the
    // page while the loop is still walking the list.
    for (int i = 0; i < 2; ++i)
        for (auto& handler : std::vector<std::function<void()>>(button->onClick)) handler();
    EXPECT_TRUE(Tutorial::IsClear(eTutorial::Prefab_Tutorial_Heart));
    EXPECT_EQ(Tutorial::Find(), nullptr);
}

// --- the cleared flag on disk -----------------------------------------------

TEST(TutorialPersistenceTest, ClearedPagesStayClearedForANewEngineOnTheSameData) {
    // Declared before both engines, so the folder outlives them and the second one reads what the
    // first one left.
    TempFolder data;
    EngineConfig config;
    config.dataDir = data.path();
    config.assetsDir = std::string(SourceDir()) + "/assets";
    config.seed = 7;
    {
        // The inner scope ends the first engine before the second starts, so the flag can only
        // come back through the data folder.
        Engine engine(config);
        AppServices services(engine);
        ASSERT_TRUE(Tutorial::Instance()->Show(eTutorial::Prefab_Tutorial_Lock));
        engine.Step(TestApp::kFrame);
        PressClose(OpenPage(), 2);
        engine.Step(TestApp::kFrame);
    }
    Engine engine(config);
    AppServices services(engine);
    EXPECT_TRUE(Tutorial::IsClear(eTutorial::Prefab_Tutorial_Lock));
    EXPECT_FALSE(Tutorial::IsClear(eTutorial::Prefab_Tutorial_Heart));
    EXPECT_FALSE(Tutorial::Instance()->Show(eTutorial::Prefab_Tutorial_Lock));
    EXPECT_EQ(OpenPage(), nullptr);
    // The flag belongs to one page: the heart page still opens although the lock page stays
    // refused.
    EXPECT_TRUE(Tutorial::Instance()->Show(eTutorial::Prefab_Tutorial_Heart));
}

// --- the basic page at the game's start gate --------------------------------

class TutorialGameTest : public GameSceneFixture {
  protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        Option::SetOption(Option::OptionType::ServicesPolicy, short(GameScene::kTermsVersion));
    }
    // Window pixels of an object's centre (the headless window is the design area).
    static glm::vec2 ScreenOf(GameObject* o) {
        // World positions are measured from the middle of the 720 by 1280 area, so half of each
        // side is added. An object at (-100, 50) is tapped at (260, 690).
        const glm::vec3 w = o->transform().position();
        return {w.x + 360.0f, w.y + 640.0f};
    }
};

TEST_F(TutorialGameTest, BasicPageComesBeforeTheBoardAndClosingItStartsTheGame) {
    LoadGame();
    ASSERT_TRUE(app.StepUntil([] { return OpenPage() != nullptr; }, 60));
    CompTutorial* page = OpenPage();
    EXPECT_EQ(page->GetTutorial(), eTutorial::Prefab_Tutorial_Basic);
    // Three seconds pass to show that the game does not start by itself behind the page.
    app.RunSeconds(3.0f);
    EXPECT_EQ(Scene()->mainUI(), nullptr) << "no interface behind the basic page";
    EXPECT_EQ(Board(), nullptr) << "no board behind the basic page";
    EXPECT_EQ(PopupPause::GameCount(), 0);

    // A touch on the dimmed screen outside the card (beside "Skip") is caught and does nothing.
    Tap({60.0f, 80.0f});
    // The same page is still open and its counter still 0, so the touch neither closed it nor
    // counted as a press.
    EXPECT_EQ(OpenPage(), page);
    EXPECT_EQ(page->accumTouchCount, 0);

    GameObject* close = page->gameObject()->Find("Card/Close");
    ASSERT_NE(close, nullptr);
    Tap(ScreenOf(close));
    ASSERT_EQ(OpenPage(), page) << "the first press shows the second step";
    EXPECT_EQ(page->accumTouchCount, 1);
    EXPECT_EQ(Scene()->mainUI(), nullptr);

    Tap(ScreenOf(close));
    EXPECT_EQ(OpenPage(), nullptr);
    EXPECT_EQ(Tutorial::Find(), nullptr);
    EXPECT_TRUE(Tutorial::IsClear(eTutorial::Prefab_Tutorial_Basic));
    EXPECT_NE(Scene()->mainUI(), nullptr) << "closing the page starts the game";
    EXPECT_EQ(PopupPause::GameCount(), 1);
    EXPECT_TRUE(app.StepUntil([this] { return Board() != nullptr; }, 600));

    // The next game goes straight to the board.
    SceneManager::LoadSceneAsync("Game");
    // The scene of the finished game still has its interface, so without these frames the wait
    // below could pass on the old scene.
    app.Step(2);
    ASSERT_TRUE(app.StepUntil([this] { return Scene() && Scene()->mainUI(); }, 60));
    EXPECT_EQ(PopupPause::GameCount(), 2);
    EXPECT_EQ(OpenPage(), nullptr);
}

TEST_F(TutorialGameTest, SkipOrTheBackKeyClosesAPageAtAnyStepAsItsLastPressWould) {
    // The basic page at the start gate: Skip on its first step starts the game.
    LoadGame();
    ASSERT_TRUE(app.StepUntil([] { return OpenPage() != nullptr; }, 60));
    app.RunSeconds(0.5f);
    GameObject* skip = OpenPage()->gameObject()->Find("Skip");
    ASSERT_NE(skip, nullptr) << "a page of several steps can be skipped";
    Tap(ScreenOf(skip));
    EXPECT_EQ(OpenPage(), nullptr);
    EXPECT_TRUE(Tutorial::IsClear(eTutorial::Prefab_Tutorial_Basic));
    EXPECT_NE(Scene()->mainUI(), nullptr) << "skipping the page starts the game";
    EXPECT_EQ(PopupPause::GameCount(), 1);
    ASSERT_TRUE(app.StepUntil([this] { return Board() != nullptr; }, 600));
    // A page asked for during play: the back key skips it, and it is not asked again.
    if (!OpenPage()) ASSERT_TRUE(Tutorial::Instance()->Show(eTutorial::Prefab_Tutorial_Heart));
    // The open page may be one the board asked for or the heart page shown just above, so its
    // subject is noted before the key is pressed.
    const eTutorial subject = OpenPage()->GetTutorial();
    app.RunSeconds(0.5f);
    PressKey(KeyCode::Escape);
    app.RunSeconds(0.5f);
    // Another page may have opened by now, which is allowed. With none open, the basic page stands
    // in for the comparison; it was cleared at the gate, so it cannot be the subject.
    EXPECT_NE(OpenPage() ? OpenPage()->GetTutorial() : eTutorial::Prefab_Tutorial_Basic, subject);
    EXPECT_TRUE(Tutorial::IsClear(subject));
    auto* popups = PopupManager::Find();
    EXPECT_TRUE(!popups || !popups->GetTopPopup()) << "the back key went to the page, not the quit popup";
}

TEST_F(TutorialGameTest, PagesAskedForByTheBoardOpenAtLeastTwentySecondsApartWhenTheBoardRests) {
    // A first start: the basic page, then the board's fill asks for the pages
    // of its stars and hearts at once. Each page is read for a second.
    LoadGame();
    ASSERT_TRUE(app.StepUntil([] { return OpenPage() != nullptr; }, 60));
    struct Shown {
        eTutorial page;
        double openedAt, closedAt;
    };
    std::vector<Shown> shown;
    // The basic page is already open here, so its opening time is taken by hand; the loop notes
    // the later ones.
    double openedAt = Time::timeSinceLevelLoad();
    // 60 * 70 is 4200 frames, or 70 seconds at 60 frames a second. With a second of reading and
    // twenty of waiting, the pages close near seconds 1, 22 and 43, which leaves room for a slow
    // fill.
    for (int frame = 0; frame < 60 * 70; ++frame) {
        // Read before the step, so comparing it with OpenPage afterwards finds the very frame in
        // which a page opens. A page that followed a skip within the same frame would keep the old
        // opening time and fail the spacing check below.
        CompTutorial* page = OpenPage();
        const double now = Time::timeSinceLevelLoad();
        if (page && now - openedAt >= 1.0) {
            shown.push_back({page->GetTutorial(), openedAt, now});
            ASSERT_TRUE(Tutorial::Find()->Skip());
        }
        app.Step();
        if (!page && OpenPage()) {
            openedAt = Time::timeSinceLevelLoad();
            // Checked in the frame of opening, since the board's state in a later frame would
            // prove nothing about that moment.
            EXPECT_TRUE(GameSceneProbe::IsBoardSettled()) << "a page waits for the board to rest";
        }
    }
    ASSERT_GE(shown.size(), 3u) << "the basic page and the fill's star and heart pages";
    EXPECT_EQ(shown[0].page, eTutorial::Prefab_Tutorial_Basic);
    // Starts at 1, because the basic page has no page before it to be measured against.
    for (size_t i = 1; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        // Times are sampled once a frame, hence the slack of 0.05 s. With a spacing of 20 s, a
        // page closed at 1.0 allows the next to open from 20.95 up to just under 22.0.
        EXPECT_GE(shown[i].openedAt - shown[i - 1].closedAt, TutorialPacer::kSpacing - 0.05);
        EXPECT_LT(shown[i].openedAt - shown[i - 1].closedAt, TutorialPacer::kSpacing + 1.0)
            << "a waiting page opens once its time has come";
    }
}

}  // namespace
