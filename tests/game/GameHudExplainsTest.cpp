// The game screen explains itself: a locked item tile shows the item it will
// open (its dimmed icon and its name) above the unlock score, and the pointer
// over the "N : Lv.M" counter shows a caption saying what it counts. Drawn
// headless and compared with references in tests/reference/.
#include <gtest/gtest.h>

#include <string>

#include "engine/Format.h"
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
    EXPECT_EQ(LabelText(Level()->Find("Caption/Title")), "TAPS : LEVEL");
    Settle(0.2f);
    Check("GameLevelCaption");
    // Over the board the caption goes; the counter itself is unchanged.
    glm::vec2 cell;
    ASSERT_TRUE(GameSceneProbe::CellScreenPosition(0, 0, cell));
    MoveMouse(cell);
    EXPECT_FALSE(CaptionShown());
    EXPECT_EQ(Scene()->levelLabel()->text(), "0 : Lv.1");
}

}  // namespace
