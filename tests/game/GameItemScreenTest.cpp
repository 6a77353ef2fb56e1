// The item confirmations over the game screen and the item bar in its states
// (locked with the unlock score, "Max", a used item's "_off" sprite and count,
// an item opened during the game), drawn headless and compared loosely with
// the references in tests/reference/. QD_UPDATE_REFERENCE=1 rewrites them;
// QD_SHOT_DIR keeps the pictures for looking at.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/game/GameItemFixture.h"
#include "tests/support/ReferenceImage.h"

namespace {

using eItem = PlayerProfile::eItem;

class GameItemScreenTest : public GameItemFixture {
  protected:
    void Check(const std::string& name) {
        const std::string out = ScreenshotPath(name);
        ASSERT_TRUE(headless->SaveScreenshot(out));
        ExpectMatchesReference(out, name, 3.0);
    }
};

TEST_F(GameItemScreenTest, EachConfirmationOverTheGame) {
    const struct {
        eItem item;
        const char* shot;
    } cases[] = {
        {eItem::Refresh, "GamePopupItemRefresh"},
        {eItem::MakeBigBlock, "GamePopupItemMakeBigBlock"},
        {eItem::BreakLock, "GamePopupItemBreakLock"},
        {eItem::HeartPlus, "GamePopupItemHeartPlus"},
    };
    StartWithHighScore(kAllOpen);
    Data()._playCount = 4;
    Scene()->UpdateUI();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        ClickItem(c.item);
        PopupBase* popup = ItemPopup(c.item);
        ASSERT_NE(popup, nullptr);
        Settle(0.6f);
        Check(c.shot);
        ClickIn(popup, "Close");
        Settle(0.6f);
        ASSERT_EQ(OpenPopups(), 0);
    }
}

TEST_F(GameItemScreenTest, ItemBarStates) {
    // HeartPlus and BreakLock open; MakeBigBlock opens during the game; Refresh stays locked.
    StartWithHighScore(12000);
    ClickItem(eItem::HeartPlus);
    Settle(0.5f);
    ClickIn(Popup<PopupItemHeartPlus>(), "Ads");
    Data()._score = 15000;
    Scene()->UpdateUI();
    Settle(2.0f);
    Check("GameItemBar");
}

}  // namespace
