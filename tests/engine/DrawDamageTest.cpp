// Merging damage rectangles: whatever comes in, each added rectangle ends up
// inside exactly one result, the results do not overlap and are few, and a
// damage covering most of the screen becomes the whole screen.
#include <gtest/gtest.h>

#include <random>

#include "engine/render/DrawDamage.h"
#include "engine/render/DrawList.h"

namespace {

constexpr int kW = 720, kH = 1280;

TEST(DrawDamageMergeTest, EveryAddedRectangleLiesInExactlyOneOfAFewDisjointResults) {
    std::mt19937 rng(7);
    for (int count : {1, 2, 5, 9, 40, 200}) {
        DrawDamage damage(kW, kH);
        damage.Reset();
        std::vector<DamageRect> added;
        for (int i = 0; i < count; ++i) {
            const int x = int(rng() % kW), y = int(rng() % kH), w = 4 + int(rng() % 60),
                      h = 4 + int(rng() % 60);
            DamageRect r{x, y, std::min(x + w, kW), std::min(y + h, kH)};
            added.push_back(r);
            damage.Add(r);
        }
        damage.Finish();
        const auto& out = damage.rects();
        ASSERT_LE(out.size(), size_t(DrawDamage::kMaxRects)) << count;
        for (size_t i = 0; i < out.size(); ++i)
            for (size_t j = i + 1; j < out.size(); ++j) EXPECT_FALSE(out[i].Overlaps(out[j])) << count;
        for (const DamageRect& r : added) {
            int holders = 0;
            for (const DamageRect& o : out) holders += o.Contains(r);
            EXPECT_EQ(holders, 1) << count << " rectangles";
        }
    }
}

TEST(DrawDamageMergeTest, MostOfTheScreenIsTheWholeScreenAndBoundsGrowToWholePixels) {
    DrawDamage damage(kW, kH);
    damage.Reset();
    damage.Add(DamageRect{0, 0, kW, kH * 2 / 3});
    damage.Finish();
    EXPECT_TRUE(damage.full());
    ASSERT_EQ(damage.rects().size(), 1u);
    EXPECT_EQ(damage.rects()[0].area(), long(kW) * kH);

    damage.Reset();
    DrawBounds b;
    b.Add(10.4f, 20.6f);
    b.Add(30.2f, -50.0f);  // partly off the screen
    damage.Add(b);
    damage.Finish();
    ASSERT_EQ(damage.rects().size(), 1u);
    const DamageRect& r = damage.rects()[0];
    EXPECT_EQ(r.x0, 9);  // a pixel of filtering on each side
    EXPECT_EQ(r.y0, 0);
    EXPECT_EQ(r.x1, 32);
    EXPECT_EQ(r.y1, 22);
}

TEST(DrawDamageMergeTest, AChangeUnderABlurDamagesTheWholeBlurredRegion) {
    DrawList list;
    list.AddBlur(100, 100, 400, 500, 4, 1, DrawClip{});
    list.AddBlur(600, 900, 700, 1000, 4, 1, DrawClip{});
    list.damage().Reset();
    list.damage().Add(DamageRect{380, 480, 390, 490});  // under the first only
    list.FinishDamage();
    DrawBounds first;
    first.Add(100, 100);
    first.Add(400, 500);
    DrawBounds second;
    second.Add(600, 900);
    second.Add(700, 1000);
    EXPECT_TRUE(list.damage().Covers(first));
    EXPECT_FALSE(list.damage().Intersects(second));
}

}  // namespace
