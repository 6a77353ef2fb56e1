// The game screen drawn frame after frame by a canvas that redraws only what
// each rebuilt list changed, against a canvas that draws every frame whole:
// through a block's hop, a play spent on a small block, a tap that clears a
// group (score label, effects, the refill) and the pause popup opening over
// its blur, every pixel agrees; at 720 x 1280 and at the scales a window's
// canvas draws at (the damage turned into canvas pixels).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "board/TweenJump.h"
#include "engine/backend/sdl/SoftwareCanvas.h"
#include "tests/game/GameSceneFixture.h"

namespace {

// Parameter: the canvas width (720: the design area itself).
class PartialRedrawTest : public GameSceneFixture, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        const float scale = float(GetParam()) / float(DrawList::kWidth);
        const int height = int(std::lround(DrawList::kHeight * scale));
        partialCanvas = std::make_unique<SoftwareCanvas>(GetParam(), height, scale);
        wholeCanvas = std::make_unique<SoftwareCanvas>(GetParam(), height, scale);
        app.engine().pollInput = [this](InputState& in) {
            if (input.empty()) return;
            auto f = std::move(input.front());
            input.pop_front();
            if (f) f(in);
        };
        ASSERT_TRUE(partial().ok() && whole().ok());
    }

    // One frame: both canvases brought up to the list, then compared.
    void Frame() {
        app.Step();
        const DrawList& list = toolkit->CurrentDrawList();
        const std::vector<DamageRect>& drawn = partial().Redraw(list);
        if (list.version() == lastVersion) return;
        lastVersion = list.version();
        whole().Draw(list);
        ++frames;
        if (!drawn.empty() && !list.damage().full()) ++partialFrames;
        ExpectSame();
    }
    void Frames(int n) {
        for (int i = 0; i < n && !HasFailure(); ++i) Frame();
    }
    void ExpectSame() {
        const SDL_Surface* a = partial().surface();
        const SDL_Surface* b = whole().surface();
        for (int y = 0; y < a->h; ++y) {
            const auto* ra = static_cast<const uint32_t*>(a->pixels) + y * a->pitch / 4;
            const auto* rb = static_cast<const uint32_t*>(b->pixels) + y * b->pitch / 4;
            if (std::memcmp(ra, rb, size_t(a->w) * 4) == 0) continue;
            int x = 0;
            while (ra[x] == rb[x]) ++x;
            ADD_FAILURE() << "frame " << frames << " (list version " << lastVersion << "): pixel (" << x
                          << ", " << y << ") is " << std::hex << ra[x] << " redrawn in part, " << rb[x]
                          << " drawn whole";
            return;
        }
    }
    void Tap(glm::vec2 p) {
        input.push_back([=](InputState& in) { in.TouchDown(0, p); });
        input.push_back([=](InputState& in) { in.TouchUp(0, p); });
        Frames(2);
    }

    std::deque<std::function<void(InputState&)>> input;
    SoftwareCanvas& partial() { return *partialCanvas; }
    SoftwareCanvas& whole() { return *wholeCanvas; }
    std::unique_ptr<SoftwareCanvas> partialCanvas, wholeCanvas;
    uint64_t lastVersion = ~0ull;
    int frames = 0, partialFrames = 0;
};

TEST_P(PartialRedrawTest, HopTapClearRefillAndPopupMatchAWholeRedraw) {
    SkipTutorial();
    ASSERT_TRUE(StartAndSettle());
    app.RunSeconds(2.0f);
    Frame();  // the first draw is whole

    // One block hops where it stands.
    const int small = FindSmallNormalBlock();
    ASSERT_GE(small, 0);
    GameObject* block = Board()->FindBlock(small)->gameObject();
    const glm::vec3 at = block->transform().localPosition;
    ASSERT_TRUE(TweenJump::Begin(block, 0.5f, at, at, 40.0f, 1, 0.0f, 0, false));
    Frames(40);
    const int hopFrames = partialFrames;
    EXPECT_GT(hopFrames, 20) << "a hop redraws a part of the screen";

    // A small block tapped: a play is spent, the plays label counts down.
    const int spend = FindSmallNormalBlock();
    ASSERT_GE(spend, 0);
    glm::vec2 spot;
    ASSERT_TRUE(GameSceneProbe::CellScreenPosition(spend, spot));
    Tap(spot);
    Frames(60);

    // A group clear: the score label changes, effects fly, the board refills.
    const int big = FindBigNormalBlock();
    ASSERT_GE(big, 0);
    glm::vec2 cell;
    ASSERT_TRUE(GameSceneProbe::CellScreenPosition(big, cell));
    Tap(cell);
    EXPECT_GT(GameSceneProbe::InGame()["_score"].get<int>(), 0);
    Frames(90);

    // The pause popup slides in over a blur of the board.
    input.push_back([](InputState& in) { in.Key(KeyCode::Escape, true); });
    input.push_back([](InputState& in) { in.Key(KeyCode::Escape, false); });
    Frames(50);
    EXPECT_GT(partialFrames, hopFrames) << "clear, refill and popup were all drawn whole";
}

INSTANTIATE_TEST_SUITE_P(CanvasWidth, PartialRedrawTest, ::testing::Values(720, 450, 517));

}  // namespace
