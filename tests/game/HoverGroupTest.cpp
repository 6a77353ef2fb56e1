// Feedback under the mouse: the linked group of a big block ringed before the
// click, a small block's cost, nothing for a finger or while the board moves.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/Block.h"
#include "game/HoverGroup.h"
#include "tests/game/GameSceneFixture.h"
#include "tests/support/ReferenceImage.h"

namespace {

class HoverGroupTest : public GameSceneFixture {
  protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        SkipTutorial();
        ASSERT_TRUE(StartAndSettle());
        app.RunSeconds(1.5f);
    }
    HoverGroup* Hover() const { return Scene()->gameObject()->GetComponent<HoverGroup>(); }
    void HoverCell(int index) {
        glm::vec2 at;
        ASSERT_TRUE(GameSceneProbe::CellScreenPosition(index, at));
        MoveMouse(at);
        app.Step();
    }
    int ActiveRings() const {
        int n = 0;
        for (size_t i = 0; i < Board()->gameObject()->childCount(); ++i) {
            GameObject* c = Board()->gameObject()->GetChild(i);
            n += c->name() == "HoverRing" && c->activeSelf();
        }
        return n;
    }
};

TEST_F(HoverGroupTest, ABigBlockUnderTheMouseRingsTheGroupItsClickClears) {
    const int big = FindBigNormalBlock();
    ASSERT_GE(big, 0);
    HoverCell(big);
    std::vector<int> expected = HoverGroup::LinkedCells(*Board()->FindBlock(big));
    ASSERT_GE(expected.size(), 4u) << "a big block is four cells at least";
    std::vector<int> shown = Hover()->shownCells();
    std::sort(expected.begin(), expected.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(ActiveRings(), int(expected.size()));
    EXPECT_FALSE(Hover()->costShown());
    const std::string shot = ScreenshotPath("GameHoverGroup");
    ASSERT_TRUE(headless->SaveScreenshot(shot));
    ExpectMatchesReference(shot, "GameHoverGroup", 1.0);

    // The click clears what was ringed; while the board moves nothing is ringed.
    const int score = GameSceneProbe::InGame()["_score"].get<int>();
    TapCell(big);
    EXPECT_GT(GameSceneProbe::InGame()["_score"].get<int>(), score);
    app.Step(2);
    EXPECT_EQ(ActiveRings(), 0) << "no ring while the touch is down or the board moves";
}

TEST_F(HoverGroupTest, ASmallBlockSaysItCostsAPlayAndAFingerShowsNothing) {
    const int small = FindSmallNormalBlock();
    ASSERT_GE(small, 0);
    HoverCell(small);
    EXPECT_EQ(Hover()->shownCells(), std::vector<int>{small});
    EXPECT_TRUE(Hover()->costShown());
    EXPECT_EQ(ActiveRings(), 1);
    // The same pointer made from a touch: no hover at all.
    app.engine().input().pointerIsTouch = true;
    app.Step();
    EXPECT_FALSE(Hover()->costShown());
    EXPECT_EQ(ActiveRings(), 0);
}

}  // namespace
