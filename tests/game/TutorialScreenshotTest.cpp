// Each tutorial page drawn headless over the game screen and compared loosely
// with its reference under tests/reference/ (QD_UPDATE_REFERENCE=1 rewrites
// them): the basic page at the start gate before the board exists, the other
// three over the settled board, blurred and dimmed.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/CompTutorial.h"
#include "tests/game/GameSceneFixture.h"
#include "tests/support/ReferenceImage.h"

namespace {

using eTutorial = Tutorial::eTutorial;

// Each test brings a page up in the running game scene, gives it time to appear and hands the
// frame to Check. Which pages may open is steered through the cleared flags.
class TutorialScreenshotTest : public GameSceneFixture {
  protected:
    // A failed assertion in here leaves only this helper, so the test goes on to its next shot.
    // The tolerance of 3.0 is looser than the 2.0 of the popup screens.
    void Check(const std::string& name) {
        const std::string out = ScreenshotPath(name);
        ASSERT_TRUE(headless->SaveScreenshot(out));
        ExpectMatchesReference(out, name, 3.0);
    }
    static void SetCleared(eTutorial t, bool cleared) {
        Option::SetOption(std::string_view(Tutorial::Name(t)), cleared ? 1 : 0);
    }
};

TEST_F(TutorialScreenshotTest, BasicPageAtTheStartGate) {
    Option::SetOption(Option::OptionType::ServicesPolicy, short(GameScene::kTermsVersion));
    LoadGame();
    ASSERT_TRUE(app.StepUntil([] { return Tutorial::Find() && Tutorial::Find()->CurrentPage(); }, 60));
    app.RunSeconds(0.6f);
    Check("TutorialBasic");
    // The second step: its own picture, about clearing, and its text inside the card.
    CompTutorial* page = Tutorial::Find()->CurrentPage()->GetComponent<CompTutorial>();
    page->Message(page->gameObject()->Find("Card/Close"));
    app.RunSeconds(0.3f);
    Check("TutorialBasicStep2");
}

TEST_F(TutorialScreenshotTest, BoardPagesOverTheSettledBoard) {
    Option::SetOption(Option::OptionType::ServicesPolicy, short(GameScene::kTermsVersion));
    // With every page cleared, the basic page does not hold up the start and no block opens a page
    // while the board fills.
    for (int i = 0; i < Tutorial::kCount; ++i) SetCleared(static_cast<eTutorial>(i), true);
    ASSERT_TRUE(StartAndSettle());
    const struct {
        eTutorial page;
        const char* shot;
    } cases[] = {
        {eTutorial::Prefab_Tutorial_Balloon, "TutorialBalloon"},
        {eTutorial::Prefab_Tutorial_Heart, "TutorialHeart"},
        {eTutorial::Prefab_Tutorial_Lock, "TutorialLock"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        // Show refuses a cleared page, so only the page of this case is made due again.
        SetCleared(c.page, false);
        ASSERT_TRUE(Tutorial::Instance()->Show(c.page));
        app.RunSeconds(0.6f);
        Check(c.shot);
        CompTutorial* comp = Tutorial::Find()->CurrentPage()->GetComponent<CompTutorial>();
        GameObject* close = comp->gameObject()->Find("Card/Close");
        ASSERT_NE(close, nullptr);
        comp->Message(close);
        app.RunSeconds(0.1f);
        Check(std::string(c.shot) + "Step2");
        // The second press is the closing one; the layer has to be gone before the next case asks
        // for its page.
        comp->Message(close);
        app.Step(2);
        EXPECT_EQ(Tutorial::Find(), nullptr);
    }
}

}  // namespace
