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
#include "engine/assets/Font.h"
#include "framework/PopupManager.h"
#include "game/PopupResult.h"
#include "tests/game/GameSceneFixture.h"
#include "toolkit/UIDrawBuilder.h"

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

// Whole games as a player plays them: a big block whenever there is one, else a
// small one, until the plays run out; each frame drawn into the draw list as a
// window does. What the session holds after each game (live components, cached
// assets, the draw list's per-widget caches and the glyphs of the game's font)
// must stay flat once the first games have brought everything in.
TEST_F(GamePlayMemoryTest, WholeGamesOfRealTapsKeepObjectsCachesAndGlyphsFlat) {
    SkipTutorial();
    ASSERT_TRUE(StartAndSettle());
    auto font = AssetCast<Font>(app.engine().assets().Load("Font/Global_Dynamic", AssetKind::Font));
    ASSERT_TRUE(font);
    auto resultShown = [] { return PopupManager::Instance()->GetPopupScript<PopupResult>() != nullptr; };
    struct Counts {
        size_t components, assets, widgets, quads, glyphs;
        int atlasWidth, atlasHeight;
    };
    std::vector<Counts> after;
    int bigTaps = 0;
    for (int game = 0; game < 10; ++game) {
        for (int tap = 0; tap < 400 && !resultShown(); ++tap) {
            ASSERT_TRUE(
                app.StepUntil([&] { return resultShown() || GameSceneProbe::IsBoardSettled(); }, 1200));
            if (resultShown()) break;
            toolkit->CurrentDrawList();
            int cell = FindBigNormalBlock();
            if (cell >= 0) ++bigTaps;
            if (cell < 0) cell = FindSmallNormalBlock();
            if (cell < 0) {
                app.Step();
                continue;
            }
            TapCell(cell);
            toolkit->CurrentDrawList();
        }
        ASSERT_TRUE(app.StepUntil(resultShown, 600)) << "game " << game + 1 << " did not end";
        app.RunSeconds(1.0f);
        PopupResult* result = PopupManager::Instance()->GetPopupScript<PopupResult>();
        GameObject* close = result ? result->gameObject()->Find("Close") : nullptr;
        ASSERT_TRUE(close);
        result->Message(close);
        Handle<GameScene> old(Scene());
        ASSERT_TRUE(app.StepUntil([&] { return !old.Get() && Scene() != nullptr; }, 600));
        ASSERT_TRUE(app.StepUntil(
            [this] { return Scene() && Scene()->IsFirstEndDrop() && GameSceneProbe::IsBoardSettled(); },
            1200));
        app.RunSeconds(8.0f);
        toolkit->CurrentDrawList();
        const UIDrawBuilder& builder = toolkit->builder();
        after.push_back({app.engine().world().componentCount(), app.engine().assets().cachedCount(),
                         builder.cachedWidgets(), builder.cachedQuads(), font->glyphCount(),
                         font->texture() ? font->texture()->width() : 0,
                         font->texture() ? font->texture()->height() : 0});
    }
    EXPECT_GT(bigTaps, 30) << "the games cleared groups";
    // One game makes and destroys a few hundred widgets (cleared blocks, hearts,
    // the spare line, popups); a cache kept for each of them would add that many.
    // The board differs from game to game, so the live counts do by a few.
    const Counts& base = after[2];
    for (size_t g = 3; g < after.size(); ++g) {
        SCOPED_TRACE("after game " + std::to_string(g + 1));
        EXPECT_NEAR(double(after[g].components), double(base.components), 20.0);
        EXPECT_EQ(after[g].assets, base.assets);
        EXPECT_NEAR(double(after[g].widgets), double(base.widgets), 40.0);
        EXPECT_NEAR(double(after[g].quads), double(base.quads), 40.0);
        // Every game has its own deal, so later games bring texts (levels, scores)
        // earlier ones did not: the glyphs may grow by those, while the atlas that
        // holds them stays within its cap.
        EXPECT_LE(after[g].glyphs, base.glyphs + 40);
        EXPECT_LE(int64_t(after[g].atlasWidth) * after[g].atlasHeight, Font::kAtlasCapTexels);
    }
}

}  // namespace
