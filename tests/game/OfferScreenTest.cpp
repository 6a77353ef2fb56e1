// Screens of the offer popups as the popup manager opens them over a
// game-like screen, and of the gift box half-way through; compared with
// tests/reference/ (QD_UPDATE_REFERENCE=1 rewrites them).
#include <filesystem>

#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "engine/Instantiate.h"
#include "engine/assets/AssetDatabase.h"
#include "game/EffectPlay.h"
#include "game/PopupAdItemChance.h"
#include "game/PopupContinue.h"
#include "game/PopupGiftItemGet.h"
#include "game/PopupPause.h"
#include "game/PopupSpecialChance.h"
#include "tests/game/GamePopupFixture.h"
#include "tests/game/PopupScreenFixture.h"
#include "tests/support/ReferenceImage.h"
#include "toolkit/UITexture.h"

namespace {

class OfferScreenTest : public GamePopupFixture {
  protected:
    void SetUp() override {
        GamePopupFixture::SetUp();
        // Only the offer over a game-like screen: the start gate's terms popup goes.
        Manager()->CloseAllPopup();
        app.Step(2);
        game_test::AddGameLikeBackground(GameObject::FindRoot("UI Root"));
        factor = GameObject::Create("Factor")->AddComponent<GameFactor>();
        data = GameObject::Create("Data")->AddComponent<InGameData>();
        data->InitData(factor, 0);
        data->_score = 12840;
        data->_highScore = 30000;
        // Two items below their limit: the gift holds both.
        PopupPause::AddItemCount(PopupPause::eItem::BreakLock, factor->_itemBreakLockLimit, -1);
        PopupPause::AddItemCount(PopupPause::eItem::HeartPlus, factor->_itemHeartPlusLimit, -2);
    }
    void ExpectScreen(const std::string& name, float seconds = 1.0f) {
        app.RunSeconds(seconds);  // the open animation
        const std::string out = ScreenshotPath(name);
        ASSERT_TRUE(headless->SaveScreenshot(out));
        ExpectMatchesReference(out, name, 2.0);
    }

    GameFactor* factor = nullptr;
    InGameData* data = nullptr;
};

TEST_F(OfferScreenTest, Continue) {
    auto* popup = Show<PopupContinue>();
    ASSERT_NE(popup, nullptr);
    popup->InitPopup(data);
    ExpectScreen("PopupContinue");
}

TEST_F(OfferScreenTest, SpecialChance) {
    auto* popup = Show<PopupSpecialChance>();
    ASSERT_NE(popup, nullptr);
    popup->InitPopup(factor);
    ExpectScreen("PopupSpecialChance");
}

TEST_F(OfferScreenTest, AdItemChanceWithTwoSlots) {
    auto* popup = Show<PopupAdItemChance>();
    ASSERT_NE(popup, nullptr);
    popup->InitPopup(factor, data);
    ExpectScreen("PopupAdItemChance");
}

TEST_F(OfferScreenTest, GiftOfTwoItems) {
    auto* popup = Show<PopupGiftItemGet>();
    ASSERT_NE(popup, nullptr);
    popup->InitPopup(factor, data);
    ASSERT_EQ(popup->givenItems().size(), 2u);
    ExpectScreen("PopupGiftItemGet");
}

TEST_F(OfferScreenTest, GiftBoxBurstingOpen) {
    GameObject* root = GameObject::FindRoot("UI Root");
    ASSERT_NE(root, nullptr);
    // The game's backdrop alone under the effect, so the picture does not follow the board.
    GameObject* backdrop = GameObject::Create("Backdrop", root);
    backdrop->AddComponent<UIPanel>()->SetDepth(100);
    auto* texture = backdrop->AddComponent<UITexture>();
    texture->SetMainTexture(
        AssetCast<Texture>(AssetDatabase::Current().Load("InGame/Game_Background", AssetKind::Texture)));
    texture->SetDimensions(720, 1280);
    GameObject* layer = GameObject::Create("FxRoot", root);
    layer->AddComponent<UIPanel>()->SetDepth(101);
    AssetPtr tmpl = AssetDatabase::Current().Load("InGame/Fx/Prefab_GiftBoxFx", AssetKind::Template);
    ASSERT_TRUE(tmpl);
    GameObject* fx = Instantiate(tmpl, layer);
    bool ended = false;
    EffectPlay::Play(fx, "Fx_GiftBoxFx", [&](GameObject*) { ended = true; });
    ExpectScreen("GiftBoxFx", 1.15f);
    EXPECT_FALSE(ended);
    app.RunSeconds(0.6f);
    EXPECT_TRUE(ended);
}

}  // namespace
