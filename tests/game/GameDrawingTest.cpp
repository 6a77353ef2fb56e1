// The game screen where its parts meet the screen's edges and each other:
// the top bar and the item bar with the bottom banner up, a score bubble of
// a block in the leftmost column, and plays coming back one heart after
// another, link stubs between the cells they join. Each is compared with its
// reference under tests/reference/.
#include <gtest/gtest.h>

#include <string>

#include "board/Block.h"
#include "board/BlockView.h"
#include "game/HouseAdView.h"
#include "tests/game/GameSceneFixture.h"
#include "tests/support/ReferenceImage.h"
#include "toolkit/UILabel.h"
#include "toolkit/UISprite.h"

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
    glm::vec3 CellWorld(int index) const {
        int row = 0, col = 0;
        Board()->GetBlockPosFromIndex(index, row, col);
        return Board()->transform().TransformPoint(Board()->CellPosition(row, col));
    }
    // Every shown stub of a small block (covered cells of big blocks too) lies
    // halfway between its own cell and the cell it links to; no stub of the
    // board, big blocks' included, stands past its edge. Returns the stubs checked.
    int ExpectStubsBetweenTheirCells() {
        BoardManager* board = Board();
        // A stub joins two cells, so its centre never lies outside the centres of
        // the outer rows and columns; one standing half a cell out is off the edge.
        const glm::vec3 low = CellWorld(0) - glm::vec3(1.0f),
                        high = CellWorld(board->_maxBlockCount - 1) + glm::vec3(1.0f);
        int stubs = 0;
        for (int i = 0; i < board->_maxBlockCount; ++i) {
            Block* block = board->FindBlock(i);
            if (!block || !block->gameObject()->activeInHierarchy()) continue;
            auto onBoard = [&](UISprite* stub, const char* what) {
                const glm::vec3 at = stub->gameObject()->transform().position();
                EXPECT_TRUE(at.x >= low.x && at.x <= high.x && at.y >= low.y && at.y <= high.y)
                    << what << " of block " << i << " at (" << at.x << ", " << at.y << ")";
            };
            for (int side = 0; side < 4; ++side) {
                UISprite* stub = block->_view._link[size_t(side)].Get();
                if (!stub || !stub->gameObject()->activeInHierarchy()) continue;
                ++stubs;
                onBoard(stub, BlockView::kLinkNames[side]);
                const int other = block->_blockData._linkIndex[size_t(side)];
                EXPECT_GE(other, 0) << "a shown stub names its neighbour";
                if (other < 0) continue;
                const glm::vec3 mid = (CellWorld(i) + CellWorld(other)) / 2.0f;
                const glm::vec3 at = stub->gameObject()->transform().position();
                EXPECT_NEAR(at.x, mid.x, 1.0f) << BlockView::kLinkNames[side] << " stub of block " << i;
                EXPECT_NEAR(at.y, mid.y, 1.0f) << BlockView::kLinkNames[side] << " stub of block " << i;
            }
            for (auto& big : block->_view._bigLink)
                if (UISprite* stub = big.Get(); stub && stub->gameObject()->activeInHierarchy()) {
                    ++stubs;
                    onBoard(stub, "big-block stub");
                }
        }
        return stubs;
    }
};

TEST_F(GameDrawingTest, LinkStubsSitBetweenTheCellsTheyJoinAlsoAroundBigBlocksOnTheEdges) {
    SkipTutorial();
    ASSERT_TRUE(StartAndSettle());
    int stubs = ExpectStubsBetweenTheirCells();
    // Clearing groups refills the board: new squares, some covered where they
    // stood and some after their fall, on every row and column.
    for (int tap = 0; tap < 6; ++tap) {
        const int big = FindBigNormalBlock();
        if (big < 0) break;
        TapCell(big);
        ASSERT_TRUE(StepUntilSettled());
        app.RunSeconds(0.5f);
        ASSERT_TRUE(StepUntilSettled());
        stubs += ExpectStubsBetweenTheirCells();
        // With this seed the first refill covers a square on the left column in place.
        if (tap == 0) Expect("GameLinkStubs");
    }
    EXPECT_GT(stubs, 60) << "stubs checked";
}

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
