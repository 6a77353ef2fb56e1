/*
 * Steps a simulated app frame by frame and checks how single blocks and plain objects move: falls
 * begun by SetDrop, the landing hop they hand over to a TweenJump, delayed jumps, shaking, and
 * timed removal. Block tests call InitBoard before they create a block; the tween, shake and
 * removal tests use bare objects and skip it. Expected values follow from elapsed time, so the
 * number of steps taken before each check matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "board/Shaking.h"
#include "board/SpareBlockDestroy.h"
#include "board/TimeBomb.h"
#include "board/TweenJump.h"
#include "tests/board/BoardFixture.h"

namespace {

class BlockMotionTest : public BoardFixture {};

TEST_F(BlockMotionTest, HighDropIsMoreThanOneCellPlusFiveUnits) {
    InitBoard();
    Block* b = board->CreateBlock(0, 0, BlockData());
    // The target is y = 0, so each height is also the fall distance. 85.0 still counts as low and
    // 85.5 as high, which pins the limit as exclusive.
    const std::pair<float, bool> falls[] = {{80.0f, false}, {85.0f, false}, {85.5f, true}, {160.0f, true}};
    for (auto [height, high] : falls) {
        b->SetPosition(glm::vec3(0.0f, height, 0.0f));
        b->SetDrop(
            glm::vec3(0.0f), [] {}, false);
        EXPECT_EQ(b->_isHighDrop, high) << height;
    }
}

TEST_F(BlockMotionTest, FallAcceleratesLandsExactlyAndHops) {
    InitBoard();
    Block* b = board->CreateBlock(0, 2, BlockData());
    int landed = 0;
    b->SetPosition(glm::vec3(160.0f, 640.0f, 0.0f));
    b->SetDrop(
        glm::vec3(160.0f, 0.0f, 0.0f), [&] { ++landed; }, false);
    app.Step();
    const float first = 640.0f - b->gameObject()->transform().localPosition.y;
    // The first frame moves at the starting speed of 1500 units per second, with no acceleration
    // in it yet.
    EXPECT_NEAR(first, 1500.0f * TestApp::kFrame, 1e-3f);
    app.Step();
    const float second = 640.0f - first - b->gameObject()->transform().localPosition.y;
    // Speed grows by 6000 per second after a frame's move, so the gain of frame one first shows in
    // frame two.
    EXPECT_NEAR(second, (1500.0f + 6000.0f * TestApp::kFrame) * TestApp::kFrame, 1e-3f);
    ASSERT_TRUE(app.StepUntil([&] { return landed > 0; }, 120));
    EXPECT_EQ(landed, 1);
    EXPECT_FALSE(b->_blockData._isDrop);
    EXPECT_EQ(b->_initPos, glm::vec3(160.0f, 0.0f, 0.0f));
    // The hop: up to 15 units over 0.2 s, then back on the cell.
    float peak = 0.0f;
    // These steps must outlast the 0.2 s hop, because the resting position is then compared
    // exactly. The peak gets a tolerance since frames may straddle the top.
    for (int i = 0; i < 15; ++i) {
        app.Step();
        peak = std::max(peak, b->gameObject()->transform().localPosition.y);
    }
    EXPECT_NEAR(peak, 15.0f, 0.5f);
    EXPECT_EQ(b->gameObject()->transform().localPosition, glm::vec3(160.0f, 0.0f, 0.0f));
    // The end of the hop must not report a second landing.
    EXPECT_EQ(landed, 1);
}

TEST_F(BlockMotionTest, CoveredCellJumpsAtOnceAndAFallCancelsTheHop) {
    InitBoard();
    Block* covered = board->CreateBlock(0, 1, BlockData());
    // An inactive block takes its target inside SetDrop and never runs the callback, so nothing
    // may wait on a covered cell to land.
    covered->SetActive(false);
    bool called = false;
    covered->SetDrop(
        glm::vec3(80.0f, 0.0f, 0.0f), [&] { called = true; }, false);
    EXPECT_FALSE(covered->_blockData._isDrop);
    EXPECT_EQ(covered->_initPos, glm::vec3(80.0f, 0.0f, 0.0f));
    app.Step(60);
    EXPECT_FALSE(called);

    Block* b = board->CreateBlock(0, 3, BlockData());
    b->SetPosition(glm::vec3(240.0f, 80.0f, 0.0f));
    b->SetDrop(
        glm::vec3(240.0f, 0.0f, 0.0f), [] {}, false);
    // Stops on the landing frame, while the hop is still fresh enough to be interrupted.
    ASSERT_TRUE(app.StepUntil([&] { return !b->_blockData._isDrop; }, 60));
    TweenJump* hop = b->gameObject()->GetComponent<TweenJump>();
    ASSERT_NE(hop, nullptr);
    EXPECT_FALSE(hop->IsDone());
    app.Step(3);
    const glm::vec3 mid = b->gameObject()->transform().localPosition;
    b->SetDrop(
        glm::vec3(240.0f, 0.0f, 0.0f), [] {}, false);
    // The hop stops where it is; the block keeps its tween for the next landing.
    EXPECT_TRUE(hop->IsDone());
    EXPECT_EQ(b->gameObject()->GetComponent<TweenJump>(), hop);
    app.Step();
    EXPECT_LE(b->gameObject()->transform().localPosition.y, mid.y);
}

TEST_F(BlockMotionTest, InitialFillStaggerIsIndexTimesEighteenMilliseconds) {
    InitBoard();
    Block* b = board->CreateBlock(7, 7, BlockData());
    b->SetDrop(
        glm::vec3(560.0f, 560.0f, 0.0f), [] {}, true);
    // Row 7, column 7 is index 63, and 63 * 0.018 = 1.134. The final true argument of SetDrop
    // turns the stagger on.
    EXPECT_NEAR(b->_dropDelayTime, 1.134f, 1e-5f);
    const float y = b->gameObject()->transform().localPosition.y;
    // 1.1 s ends just short of the delay, so the height must be exactly unchanged.
    app.RunSeconds(1.1f);
    EXPECT_EQ(b->gameObject()->transform().localPosition.y, y);
}

TEST_F(BlockMotionTest, SpriteNamesAndEffectPosition) {
    InitBoard();
    BlockData red;
    BlockData star;
    star._type = BlockData::Type::Star;
    star._color = BlockData::Color::Star;
    Block* r = board->CreateBlock(0, 0, red);
    Block* s = board->CreateBlock(1, 0, star);
    EXPECT_EQ(r->GetBlockSpriteName(), "Block_3_S");
    EXPECT_EQ(s->GetBlockSpriteName(), "Block_1_S");
    // Size changes only the suffix, S to L; the number stays the same.
    s->_blockData._isBig = true;
    EXPECT_EQ(s->GetBlockSpriteName(), "Block_1_L");
    // block (0, 80) + board (-280, -280) + clipping (0, 83) + (-360, 640).
    EXPECT_EQ(s->GetEffectPos(), glm::vec3(-640.0f, 523.0f, 0.0f));
}

// Hearts leave 0.2 s apart on 0.6 s arcs: each lands 0.2 s after the one before.
TEST_F(BlockMotionTest, JumpTweensWithStaggeredDelaysLandOneAfterAnother) {
    // -1 marks a heart that never landed, so a lost callback fails the time check.
    std::vector<double> landed(4, -1.0);
    GameObject* goal = GameObject::Create("Goal");
    goal->transform().localPosition = glm::vec3(300.0f, 500.0f, 0.0f);
    for (int i = 0; i < 4; ++i) {
        GameObject* heart = GameObject::Create("Heart" + std::to_string(i));
        TweenJump* t = TweenJump::Begin(heart, 0.6f, glm::vec3(0.0f), goal->transform().position(), 0.27f, 1,
                                        0.2f * i, 0, true);
        // Captures i by value because the callback runs after the loop has ended. The times are
        // absolute, so stepping the app before this point would shift them all.
        t->SetEndDelegate([&landed, i](GameObject*, int, int) { landed[i] = Time::time(); });
    }
    // The last heart lands at 0.6 + 3 * 0.2 = 1.2 s, inside this run.
    app.RunSeconds(1.3f);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(landed[i], 0.6 + 0.2 * i, 2.5 * TestApp::kFrame) << "heart " << i;
    EXPECT_EQ(GameObject::FindRoot("Heart3")->transform().position(), glm::vec3(300.0f, 500.0f, 0.0f));
}

TEST_F(BlockMotionTest, ShakingStaysWithinItsAmountAndRestartKeepsTheRestPosition) {
    GameObject* o = GameObject::Create("Clip");
    o->transform().localPosition = glm::vec3(0.0f, 83.0f, 0.0f);
    Shaking* s = Shaking::Add(o);
    EXPECT_EQ(Shaking::Add(o), s);
    s->StartShaking(0.5f, 10.0f);
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
        app.Step();
        const glm::vec3 d = o->transform().localPosition - glm::vec3(0.0f, 83.0f, 0.0f);
        EXPECT_LE(glm::length(d), 10.0f + 1e-3f);
        // Without this flag, an object that never moved would also pass the distance limit.
        moved = moved || glm::length(d) > 0.0f;
    }
    EXPECT_TRUE(moved);
    o->transform().localPosition = glm::vec3(50.0f, 50.0f, 0.0f);  // a restart keeps the captured rest
    s->StartShaking(0.5f, 2.0f);
    // The restart begins a new 0.5 s: still shaking at 0.25 s, finished by 0.55 s.
    app.RunSeconds(0.25f);
    EXPECT_TRUE(s->_shaking);
    app.RunSeconds(0.3f);
    EXPECT_FALSE(s->_shaking);
    EXPECT_EQ(o->transform().localPosition, glm::vec3(0.0f, 83.0f, 0.0f));

    s->Freeze(false, true, true);
    s->StartShaking(0.2f, 10.0f);
    // Checked after one step, since y returns to 83 at the end of a shake even when it is not
    // frozen.
    app.Step();
    EXPECT_EQ(o->transform().localPosition.y, 83.0f);
}

TEST_F(BlockMotionTest, TimeBombAndSpareRemovalDestroyTheirObjects) {
    GameObject* bomb = GameObject::Create("Bomb");
    bomb->AddComponent<TimeBomb>()->StartBomb(0.5f);
    app.RunSeconds(0.4f);
    EXPECT_NE(GameObject::FindRoot("Bomb"), nullptr);
    app.RunSeconds(0.2f);
    // Looked up by name because the pointer must not be used once the object is destroyed.
    EXPECT_EQ(GameObject::FindRoot("Bomb"), nullptr);

    GameObject* item = GameObject::Create("Item");
    item->transform().localPosition = glm::vec3(100.0f, 0.0f, 0.0f);
    item->AddComponent<SpareBlockDestroy>()->DestroyBlock(0.0f, 0.08f);
    // 0.05 s falls within the 0.08 s lifetime, so the item still exists and has begun to rise; by
    // 0.15 s it is gone.
    app.RunSeconds(0.05f);
    EXPECT_GT(item->transform().localPosition.y, 0.0f);
    app.RunSeconds(0.1f);
    EXPECT_EQ(GameObject::FindRoot("Item"), nullptr);
}

}  // namespace
