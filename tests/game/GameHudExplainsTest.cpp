// The game screen explains itself: a locked item tile shows the item it will
// open (its dimmed icon and its name) above the unlock score, the pointer
// over the "N : Lv.M" counter shows a caption saying what it counts, and the
// pause popup opens the tutorial pages again. Drawn headless and compared
// with references in tests/reference/; taps go through the real camera.
#include <gtest/gtest.h>

#include <string>

#include "engine/Format.h"
#include "game/KeyboardPlay.h"
#include "game/PopupPause.h"
#include "tests/game/GameItemFixture.h"
#include "tests/support/ReferenceImage.h"
#include "widgets/HoverCaption.h"

namespace {

using eItem = PopupPause::eItem;

class GameHudExplainsTest : public GameItemFixture {
  protected:
    void Check(const std::string& name) {
        const std::string out = ScreenshotPath(name);
        ASSERT_TRUE(headless->SaveScreenshot(out));
        ExpectMatchesReference(out, name, 1.0);
    }
    GameObject* Level() const {
        GameObject* ui = Scene()->levelLabel() ? Scene()->levelLabel()->gameObject()->parent() : nullptr;
        return ui && ui->name() == "Level" ? ui : nullptr;
    }
    bool CaptionShown() const {
        GameObject* caption = Level() ? Level()->Find(HoverCaption::kCaptionName) : nullptr;
        return caption && caption->activeInHierarchy();
    }
    // Window pixels (origin bottom-left) of a design-area point (origin at the centre, y up).
    static glm::vec2 Window(glm::vec3 world) { return {world.x + 360.0f, world.y + 640.0f}; }
    void TapObject(GameObject* o) {
        ASSERT_NE(o, nullptr);
        Tap(Window(o->transform().position()));
    }
    // The button of a tutorial page that leads to its next step or page.
    static GameObject* PageButton(GameObject* page) {
        std::vector<UIButton*> buttons;
        page->GetComponentsInChildren(buttons, false);
        for (UIButton* b : buttons)
            if (b->isEnabled() && b->gameObject()->name() == "Close") return b->gameObject();
        return nullptr;
    }
};

TEST_F(GameHudExplainsTest, LockedTilesNameTheirItemOverItsDimmedIcon) {
    // The names are the titles of the items' confirmations.
    const struct {
        eItem item;
        const char* name;
    } cases[] = {
        {eItem::Refresh, "REFRESH"},
        {eItem::MakeBigBlock, "BIG BLOCK"},
        {eItem::BreakLock, "BREAK ICE"},
        {eItem::HeartPlus, "HEART PLUS"},
    };
    StartWithHighScore(0);  // a fresh player: every item locked
    Settle(0.5f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Shown(c.item, "Condition"));
        EXPECT_EQ(LabelText(Child(c.item, "Condition/Name")), c.name);
        EXPECT_EQ(LabelText(Child(c.item, "Condition/Label")),
                  Format(GameItem::kConditionFormat, GameItem::UnlockScore(Factor(), c.item)));
        // The tile keeps its own icon under the cover: the player sees what the item is.
        EXPECT_NE(SpriteName(c.item).find(GameItem::ButtonName(c.item)), std::string::npos)
            << SpriteName(c.item);
    }
    Check("GameItemsLocked");
}

TEST_F(GameHudExplainsTest, PointerOverTheLevelCounterShowsWhatItCounts) {
    StartWithHighScore(0);
    Settle(0.5f);
    ASSERT_NE(Level(), nullptr);
    EXPECT_FALSE(CaptionShown()) << "hidden until the pointer comes";
    MoveMouse(Window(Level()->transform().position()));
    EXPECT_TRUE(CaptionShown());
    EXPECT_EQ(LabelText(Level()->Find("Caption/Title")), "TAPS · LEVEL");
    Settle(0.2f);
    Check("GameLevelCaption");
    // Over the board the caption goes; the counter itself is unchanged.
    glm::vec2 cell;
    ASSERT_TRUE(GameSceneProbe::CellScreenPosition(0, 0, cell));
    MoveMouse(cell);
    EXPECT_FALSE(CaptionShown());
    EXPECT_EQ(Scene()->levelLabel()->text(), "Taps 0 · Lv.1");
}

TEST_F(GameHudExplainsTest, HowToPlayInThePauseOpensTheFirstPageAndClosingThePagesReturnsToThePause) {
    StartWithHighScore(0);
    Settle(1.5f);  // past the first-settle pause: the pause button works
    const int games = PopupPause::GameCount();
    TapObject(Scene()->mainUI() ? Scene()->mainUI()->Find("Pause") : nullptr);
    auto* pause = Popup<PopupPause>();
    ASSERT_NE(pause, nullptr);
    Settle(0.6f);
    TapObject(pause->gameObject()->Find("HowToPlay"));
    Tutorial* tutorial = Tutorial::Find();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_NE(tutorial->CurrentPage(), nullptr) << "the pages open although they were cleared";
    EXPECT_EQ(tutorial->shows, std::vector<Tutorial::eTutorial>{Tutorial::eTutorial::Prefab_Tutorial_Basic});
    EXPECT_EQ(KeyboardPlay::TopLayer(), tutorial->CurrentPage()) << "above the pause popup";
    int pages = 0;
    for (; pages < 12 && Tutorial::Find() && Tutorial::Find()->CurrentPage(); ++pages) {
        Settle(0.3f);
        TapObject(PageButton(Tutorial::Find()->CurrentPage()));
        Settle(0.3f);
    }
    EXPECT_GT(pages, 1) << "each page leads to the next";
    EXPECT_TRUE(!Tutorial::Find() || !Tutorial::Find()->CurrentPage()) << "the last page closes the help";
    ASSERT_EQ(Popup<PopupPause>(), pause) << "the pause popup is still there";
    EXPECT_EQ(KeyboardPlay::TopLayer(), pause->gameObject());
    EXPECT_TRUE(Global::Instance()._gamePause);
    EXPECT_EQ(PopupPause::GameCount(), games) << "the help starts no game";
    // The pause popup answers taps again.
    TapObject(pause->gameObject()->Find("Close"));
    Settle(0.6f);
    EXPECT_EQ(Popup<PopupPause>(), nullptr);
    EXPECT_FALSE(Global::Instance()._gamePause);
}

}  // namespace
