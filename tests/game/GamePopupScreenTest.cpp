// Screens of the four popups as the popup manager opens them (holder with
// the dark background, depths, wired buttons) over the game scene.
#include <filesystem>

#include "board/InGameData.h"
#include "framework/PopupQuit.h"
#include "game/PopupAgreement.h"
#include "game/PopupPause.h"
#include "game/PopupResult.h"
#include "tests/game/GamePopupFixture.h"
#include "tests/game/PopupScreenFixture.h"
#include "tests/support/ReferenceImage.h"

namespace {

// Each test opens one popup, brings it to a chosen state and hands over to ExpectScreen, which
// lets the app run, saves a screenshot and compares it with the reference image of the same name.
// The background is added after the base SetUp because it hangs under the "UI Root" object, which
// exists only once the scene has loaded.
class GamePopupScreenTest : public GamePopupFixture {
  protected:
    void SetUp() override {
        GamePopupFixture::SetUp();
        game_test::AddGameLikeBackground(GameObject::FindRoot("UI Root"));
    }
    void ExpectScreen(const std::string& name) {
        app.RunSeconds(1.0f);  // the open animation
        const std::string out = ScreenshotPath(name);
        ASSERT_TRUE(headless->SaveScreenshot(out));
        ExpectMatchesReference(out, name, 2.0);
    }
};

TEST_F(GamePopupScreenTest, Pause) {
    PopupPause::FlipMenu(PopupPause::eMenu::wave);
    Show<PopupPause>()->InitPopup();
    ExpectScreen("PopupPause");
}

TEST_F(GamePopupScreenTest, ResultWithANewRecord) {
    auto* data = GameObject::Create("Data")->AddComponent<InGameData>();
    data->_score = 128450;
    data->_highScore = 128450;
    data->_prevHighScore = 96200;
    auto* result = Show<PopupResult>();
    result->InitPopup(data);
    // The leaderboard's line, as it shows once the server answered: clear of the score and the badge.
    result->gameObject()->Find("Rank")->GetComponent<UILabel>()->SetText(PopupResult::RankText(1, 1));
    ExpectScreen("PopupResult");
}

TEST_F(GamePopupScreenTest, AgreementWithTheFirstBoxTicked) {
    auto* agreement = Show<PopupAgreement>();
    agreement->InitPopup(1);
    agreement->_agree1 = true;
    agreement->ButtonUpdate();
    ExpectScreen("PopupAgreement");
}

TEST_F(GamePopupScreenTest, Quit) {
    Show<PopupQuit>()->InitPopup();
    ExpectScreen("PopupQuit");
}

}  // namespace
