// Each tutorial page drawn headless over the game screen and compared loosely
// with its reference under tests/reference/ (QD_UPDATE_REFERENCE=1 rewrites
// them): the basic page at the start gate before the board exists, the other
// three over the settled board, blurred and dimmed.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "tests/support/ReferenceImage.h"
#include "game/CompTutorial.h"
#include "tests/game/GameSceneFixture.h"

namespace {

using eTutorial = Tutorial::eTutorial;

class TutorialScreenshotTest : public GameSceneFixture {
protected:
    void Check(const std::string& name) {
        const char* dir = std::getenv("QD_SHOT_DIR");
        const std::filesystem::path folder = dir && *dir ? dir : std::filesystem::temp_directory_path();
        const std::string out = (folder / ("quadrop_" + name + ".png")).string();
        ASSERT_TRUE(headless->SaveScreenshot(out));
        const std::string reference = std::string(QD_SOURCE_DIR) + "/tests/reference/" + name + ".png";
        if (std::getenv("QD_UPDATE_REFERENCE"))
            std::filesystem::copy_file(out, reference, std::filesystem::copy_options::overwrite_existing);
        SDL_Surface* shot = IMG_Load(out.c_str());
        SDL_Surface* ref = IMG_Load(reference.c_str());
        ASSERT_TRUE(shot);
        ASSERT_TRUE(ref) << "missing " << reference << " (run once with QD_UPDATE_REFERENCE=1)";
        const double diff = MeanImageDifference(shot, ref);
        EXPECT_GE(diff, 0);
        EXPECT_LT(diff, 3.0) << "screenshot " << out << " differs from " << reference;
        SDL_FreeSurface(shot);
        SDL_FreeSurface(ref);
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
}

TEST_F(TutorialScreenshotTest, BoardPagesOverTheSettledBoard) {
    Option::SetOption(Option::OptionType::ServicesPolicy, short(GameScene::kTermsVersion));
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
        comp->Message(close);
        app.Step(2);
        EXPECT_EQ(Tutorial::Find(), nullptr);
    }
}

}  // namespace
