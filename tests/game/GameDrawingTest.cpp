// The game screen where its parts meet the screen's edges and each other:
// the top bar and the item bar with the bottom banner up, a score bubble of
// a block in the leftmost column, and plays coming back one heart after
// another. Each is compared with its reference under tests/reference/.
#include <gtest/gtest.h>

#include <string>

#include "board/Block.h"
#include "game/HouseAdView.h"
#include "tests/game/GameSceneFixture.h"
#include "tests/support/ReferenceImage.h"
#include "toolkit/UILabel.h"

namespace {

class GameDrawingTest : public GameSceneFixture {
  protected:
    void Expect(const char* name) {
        const std::string shot = ScreenshotPath(name);
        ASSERT_TRUE(headless->SaveScreenshot(shot));
        ExpectMatchesReference(shot, name, 1.0);
    }
    // The first active normal block of a column, bottom first.
    Block* BlockInColumn(int col) const {
        BoardManager* board = Board();
        for (int row = 0; board && row < board->_blockRow; ++row)
            if (Block* b = board->FindBlock(row, col); b && b->_blockData._active) return b;
        return nullptr;
    }
};

TEST_F(GameDrawingTest, PauseButtonAndItemTagsClearOfTheEdgeAndTheBanner) {
    SkipTutorial();
    ASSERT_TRUE(StartAndSettle());
    HouseAdView::SetBannerVisible("primary", true);
    app.Step(2);
    Expect("GameWithBanner");
}

TEST_F(GameDrawingTest, ScoreBubbleOfTheLeftmostColumnStaysOnScreen) {
    SkipTutorial();
    ASSERT_TRUE(StartAndSettle());
    Block* left = BlockInColumn(0);
    ASSERT_NE(left, nullptr);
    Scene()->GroupClearEffects(*left, 5000);  // a "Great" score
    app.Step(12);                             // the bubble at its widest
    Expect("GameScoreAtLeftEdge");
}

TEST_F(GameDrawingTest, HeartsArrivingOneAfterAnotherCountUpInOneLabel) {
    SkipTutorial();
    ASSERT_TRUE(StartAndSettle());
    for (int i = 0; i < 3; ++i) {
        Scene()->HeartEffect(nullptr, 0, 0);
        app.Step(6);
    }
    int shown = 0;
    std::string text;
    std::vector<UILabel*> labels;
    for (const char* root : {"UI Root", "Root"})
        if (GameObject* r = GameObject::FindRoot(root)) {
            std::vector<UILabel*> more;
            r->GetComponentsInChildren(more);
            labels.insert(labels.end(), more.begin(), more.end());
        }
    for (UILabel* l : labels)
        if (l->gameObject()->parent() && l->gameObject()->parent()->name() == "HeartPlus" &&
            !l->gameObject()->IsDestroyed() && l->text().rfind("+", 0) == 0) {
            ++shown;
            text = l->text();
        }
    EXPECT_EQ(shown, 1) << "one label, not a pile";
    EXPECT_EQ(text, "+3");
    Expect("GamePlusCount");
}

TEST_F(GameDrawingTest, BlocksDroppingInAppearAtTheTopRowNotOverTheFrame) {
    SkipTutorial();
    LoadGame();
    app.Step(76);  // the first columns are filling
    Expect("GameBoardFilling");
}

}  // namespace
