// Game after game in one session: each game clears groups, spends plays, ends in
// the result popup whose "Close" loads a fresh game scene. Once the first games
// have warmed the caches up, what stays alive (components, cached assets) must
// not grow from one game to the next.
#include <gtest/gtest.h>

#include <vector>

#include "board/InGameData.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "engine/assets/AssetDatabase.h"
#include "framework/PopupManager.h"
#include "game/PopupResult.h"
#include "tests/game/GameSceneFixture.h"

namespace {

class GamePlayMemoryTest : public GameSceneFixture {
  protected:
    // Plays one game to its end and starts the next; false when a step failed.
    bool PlayOneGame() {
        if (!StepUntilSettled()) return false;
        for (int clear = 0; clear < 3; ++clear) {
            const int big = FindBigNormalBlock();
            if (big < 0) break;
            TapCell(big);
            if (!StepUntilSettled()) return false;
        }
        for (int tap = 0; tap < 3; ++tap) {
            const int small = FindSmallNormalBlock();
            if (small < 0) break;
            TapCell(small);
            if (!StepUntilSettled()) return false;
        }
        GameScene* scene = Scene();
        if (!scene || !scene->_inGameData.Get()) return false;
        SetCounter("plays", 1);
        const int last = FindSmallNormalBlock();
        if (last < 0) return false;
        TapCell(last);
        auto resultShown = [] { return PopupManager::Instance()->GetPopupScript<PopupResult>() != nullptr; };
        if (!app.StepUntil(resultShown, 600)) return false;
        app.RunSeconds(1.0f);
        PopupResult* result = PopupManager::Instance()->GetPopupScript<PopupResult>();
        GameObject* close = result ? result->gameObject()->Find("Close") : nullptr;
        if (!close) return false;
        result->Message(close);
        Handle<GameScene> old(scene);
        if (!app.StepUntil([&] { return !old.Get() && Scene() != nullptr; }, 600)) return false;
        // Past the first fill, the effects and the release of unused assets.
        return StartSettled() && (app.RunSeconds(8.0f), true);
    }
    bool StartSettled() {
        return app.StepUntil(
            [this] { return Scene() && Scene()->IsFirstEndDrop() && GameSceneProbe::IsBoardSettled(); },
            1200);
    }
};

TEST_F(GamePlayMemoryTest, LiveComponentsAndCachedAssetsStayFlatGameAfterGame) {
    SkipTutorial();
    ASSERT_TRUE(StartAndSettle());
    struct Counts {
        size_t components, assets;
    };
    std::vector<Counts> after;
    for (int game = 0; game < 6; ++game) {
        ASSERT_TRUE(PlayOneGame()) << "game " << game + 1;
        after.push_back({app.engine().world().componentCount(), app.engine().assets().cachedCount()});
    }
    // The first two games bring in what the result popup and the effects use. The
    // board differs from game to game (hearts, stars), so the components do by a few;
    // one kept popup or effect would add dozens.
    for (size_t g = 2; g < after.size(); ++g) {
        EXPECT_NEAR(double(after[g].components), double(after[1].components), 20.0)
            << "components after game " << g + 1;
        EXPECT_EQ(after[g].assets, after[1].assets) << "cached assets after game " << g + 1;
    }
}

}  // namespace
