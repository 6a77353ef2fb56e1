// A warmed-up game clears groups and refills the board: the queue display
// reuses the items the first clears made, and the allocations of each clear's
// frames are counted, reported and bounded. The program counts its allocations with a
// replaced operator new (AllocationCounter); a breakpoint on
// AllocationCounter::OnCountedAllocation, or QD_ALLOC_ABORT=1, shows where a
// counted allocation comes from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tests/game/GameSceneFixture.h"
#include "tests/support/AllocationCounter.h"

namespace {

class GroupClearAllocationTest : public GameSceneFixture {
  protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // Taps go through this fixed slot, so the harness allocates nothing per tap.
        app.engine().pollInput = [this](InputState& in) {
            if (_down) in.TouchDown(0, *_down);
            if (_up) in.TouchUp(0, *_up);
            _down.reset();
            _up.reset();
        };
    }

    // One engine frame and the draw list a window would present, counted.
    uint64_t CountedFrame() {
        const uint64_t before = AllocationCounter::Counted();
        {
            AllocationCounter::CountedScope scope;
            app.Step();
            (void)toolkit->CurrentDrawList();
        }
        return AllocationCounter::Counted() - before;
    }

    // Taps the block of a cell where it is drawn and steps until the board settles
    // again, the tap's frames included; the allocations of each frame, or nothing
    // when the cell is off the board or the board did not settle.
    std::optional<std::vector<uint64_t>> TapAndSettle(int cell) {
        glm::vec2 p;
        if (cell < 0 || !GameSceneProbe::CellScreenPosition(cell, p)) return std::nullopt;
        std::vector<uint64_t> frames;
        frames.reserve(2000);
        _down = p;
        frames.push_back(CountedFrame());
        _up = p;
        frames.push_back(CountedFrame());
        for (int i = 0; i < 1200; ++i) {
            frames.push_back(CountedFrame());
            if (GameSceneProbe::IsBoardSettled()) return frames;
        }
        return std::nullopt;
    }

    // Clears the group of a big block; small blocks are tapped (each a play
    // spent, the board refilled) until one is there.
    std::optional<std::vector<uint64_t>> ClearOneGroup() {
        for (int tap = 0; tap < 40 && FindBigNormalBlock() < 0; ++tap)
            if (!TapAndSettle(FindSmallNormalBlock())) return std::nullopt;
        return TapAndSettle(FindBigNormalBlock());
    }

    std::optional<glm::vec2> _down, _up;
};

// The objects of the queue display, by identity.
std::vector<const GameObject*> SpareItems(GameScene* scene) {
    std::vector<const GameObject*> items;
    GameObject* ui = scene ? scene->mainUI() : nullptr;
    GameObject* grid = ui ? ui->Find("Spare/Grid") : nullptr;
    for (size_t i = 0; grid && i < grid->childCount(); ++i)
        if (GameObject* c = grid->GetChild(i); !c->IsDestroyed()) items.push_back(c);
    std::sort(items.begin(), items.end());
    return items;
}

TEST_F(GroupClearAllocationTest, WarmedUpGroupClearsReuseTheQueueItemsAndCountTheirAllocations) {
    SkipTutorial();
    ASSERT_TRUE(StartAndSettle());
    SetCounter("plays", 500);  // the game lasts through every tap below
    app.RunSeconds(3.0f);      // the first-settle pause and the fades
    // The first clears make what later ones reuse: queue items, heart copies,
    // effect objects, glyphs, draw-list capacity.
    int cleared = 0;
    for (int i = 0; i < 8; ++i)
        if (ClearOneGroup()) ++cleared;
    ASSERT_GE(cleared, 4) << "too few big blocks to warm up";
    const std::vector<const GameObject*> items = SpareItems(Scene());
    ASSERT_GE(items.size(), size_t(BoardCore::kQueueLength));

    int measured = 0;
    std::vector<uint64_t> afterCounts;
    for (int i = 0; i < 6; ++i) {
        const std::optional<std::vector<uint64_t>> frames = ClearOneGroup();
        if (!frames) continue;
        ++measured;
        // Every entry dealt since came in on an item put away by an earlier one.
        EXPECT_EQ(SpareItems(Scene()), items) << "group clear " << i + 1 << " made or dropped queue items";
        // The tap's frame saves the game (the board value and the replay as JSON);
        // the frames after it are the clear, the fall and the refill.
        uint64_t after = 0;
        for (size_t f = 2; f < frames->size(); ++f) after += (*frames)[f];
        RecordProperty("clear" + std::to_string(i + 1) + "_tap", std::to_string((*frames)[1]));
        RecordProperty("clear" + std::to_string(i + 1) + "_after", std::to_string(after));
        std::printf("group clear %d: %zu frames, tap frame %llu allocations, the frames after it %llu\n",
                    i + 1, frames->size(), static_cast<unsigned long long>((*frames)[1]),
                    static_cast<unsigned long long>(after));
        // The tap's frame plays the clear: the save copies the game into storage it
        // keeps (no JSON is built there), the clear effects come from their pool,
        // and what is left is the sound, the score's texts and the game's own
        // effects (combo, hearts). Building the save's JSON on this frame again,
        // or one new effect per cleared block, passes this bound.
        EXPECT_LE((*frames)[1], 250u) << "tap frame of group clear " << i + 1;
        afterCounts.push_back(after);
    }
    EXPECT_GE(measured, 3) << "too few big blocks to measure";
    // The frames after the tap (falls, landing hops, refills from the pool) allocate
    // next to nothing; a clear that brings a new text or a heart's copy allocates
    // for it, so the bound holds for the middle clear of those measured.
    if (!afterCounts.empty()) {
        std::sort(afterCounts.begin(), afterCounts.end());
        EXPECT_LE(afterCounts[afterCounts.size() / 2], 60u) << "allocations in the frames after a tap";
    }
}

}  // namespace
