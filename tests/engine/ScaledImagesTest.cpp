// Scaled quads drawn from a Texture through the images the blitter keeps
// across frames equal the same quads sampled afresh every frame, and the
// images go when their scale, their Texture or its pixels do.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/backend/sdl/DrawListRenderer.h"
#include "engine/backend/sdl/ScaledImages.h"
#include "engine/backend/sdl/SoftBlitter.h"
#include "engine/render/DrawList.h"

namespace {

// 24 x 16 texels: varied colour and alpha on the left, rows of one value on the right.
std::shared_ptr<Texture> Pattern(uint32_t seed = 0) {
    auto t = Texture::Create(24, 16, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            const uint32_t v = x < 12 ? uint32_t(x * 21 + seed) << 24 | uint32_t(y * 15) << 16 |
                                            uint32_t((x * y * 7 + seed) & 255) << 8 |
                                            uint32_t((x + y) % 4 == 0 ? 0 : 90 + x * 13)
                                      : 0x30A0F000u | uint32_t(y % 3 == 0 ? 255 : 40 * (y % 3));
            t->SetPixel(x, y, v);
        }
    return t;
}

SDL_Surface* Canvas(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] =
                (uint32_t(x < w / 2 ? 255 : 120) << 24) | (uint32_t(x * 3) << 16) | (uint32_t(y * 5) << 8) |
                77u;
    return s;
}

bool SamePixels(const SDL_Surface* a, const SDL_Surface* b) {
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const uint8_t*>(a->pixels) + y * a->pitch,
                        static_cast<const uint8_t*>(b->pixels) + y * b->pitch, size_t(a->w) * 4) != 0)
            return false;
    return true;
}

struct Quad {
    const char* name;
    int sx, sy, sw, sh;
    float dx, dy, dw, dh;
    bool flipX, flipY;
    uint8_t tint[4];
};

class ScaledImagesTest : public ::testing::TestWithParam<Quad> {};

// Frame by frame, over a destination that changes and with a clip that moves
// (a partial redraw), the kept image draws what sampling does, made on the
// third frame.
TEST_P(ScaledImagesTest, KeptImagesDrawWhatSamplingDraws) {
    const Quad& q = GetParam();
    auto tex = Pattern();
    SDL_Surface* direct = Canvas(96, 80);
    SDL_Surface* kept = Canvas(96, 80);
    SoftBlitter sampling(direct), keeping(kept);
    const BlitRect clips[] = {
        {0, 0, 96, 80}, {0, 0, 96, 80}, {10, 7, 41, 33}, {0, 20, 96, 80}, {0, 0, 96, 80}};
    int frame = 0;
    for (const BlitRect& clip : clips) {
        sampling.BeginFrame();
        keeping.BeginFrame();
        // Drawn twice a frame, as a row of equal sprites or the bands of a frame are.
        for (int k = 0; k < 2; ++k) {
            sampling.Blit(tex->surface(), q.sx, q.sy, q.sw, q.sh, q.dx, q.dy, q.dw, q.dh, q.flipX, q.flipY,
                          q.tint, clip);
            keeping.Blit(*tex, q.sx, q.sy, q.sw, q.sh, q.dx, q.dy, q.dw, q.dh, q.flipX, q.flipY, q.tint,
                         clip);
        }
        EXPECT_TRUE(SamePixels(direct, kept)) << q.name << " frame " << frame;
        ++frame;
    }
    // From the third frame on the quad came from its kept image.
    EXPECT_EQ(keeping.images().images(), 1u) << q.name;
    EXPECT_EQ(keeping.images().texels(),
              size_t(int(q.dx + q.dw) - int(q.dx)) * (int(q.dy + q.dh) - int(q.dy)));
    SDL_FreeSurface(direct);
    SDL_FreeSurface(kept);
}

INSTANTIATE_TEST_SUITE_P(
    Quads, ScaledImagesTest,
    ::testing::Values(
        Quad{"down", 0, 0, 24, 16, 3.4f, 2.6f, 15.0f, 10.0f, false, false, {255, 255, 255, 255}},
        Quad{"up_tinted", 0, 0, 24, 16, 1.2f, 5.7f, 61.3f, 47.9f, false, false, {200, 90, 255, 170}},
        Quad{"mirrored", 2, 1, 10, 14, 20.5f, 4.0f, 10.0f, 14.0f, true, false, {255, 255, 255, 255}},
        Quad{"flipped_scaled", 4, 2, 17, 13, 0.0f, 0.0f, 40.0f, 29.6f, true, true, {255, 128, 64, 255}},
        Quad{"mostly_uniform_rows",
             11,
             0,
             13,
             16,
             30.3f,
             9.1f,
             52.0f,
             60.0f,
             false,
             true,
             {255, 255, 255, 90}},
        Quad{"two_texels", 5, 5, 2, 1, 60.0f, 60.0f, 13.0f, 9.0f, false, false, {10, 255, 255, 255}},
        Quad{"partly_off", 0, 0, 24, 16, -9.5f, 70.2f, 44.0f, 30.0f, false, false, {255, 255, 255, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

// A quad whose size changes every frame (growing in) is sampled every frame,
// never kept; the slots of its passing sizes are reused, not accumulated, so
// a quad that then stays put is kept.
TEST(ScaledImagesLifetime, SizesThatChangeEveryFrameAreNotKept) {
    auto tex = Pattern();
    SDL_Surface* dst = Canvas(200, 200);
    SoftBlitter blitter(dst);
    const uint8_t white[4] = {255, 255, 255, 255};
    const BlitRect all{0, 0, 200, 200};
    for (int f = 0; f < 180 * 30; ++f) {  // more sizes than there are slots
        blitter.BeginFrame();
        const float w = float(10 + f % 180), h = float(10 + f / 180);
        blitter.Blit(*tex, 0, 0, 24, 16, 1.0f, 1.0f, w, h, false, false, white, all);
    }
    EXPECT_EQ(blitter.images().images(), 0u);
    for (int f = 0; f < 3; ++f) {
        blitter.BeginFrame();
        blitter.Blit(*tex, 0, 0, 24, 16, 1.0f, 1.0f, 33.0f, 44.0f, false, false, white, all);
    }
    EXPECT_EQ(blitter.images().images(), 1u);
    SDL_FreeSurface(dst);
}

// A texel range of one colour a row (a 1 x 1 fill stretched over the screen)
// samples as cheaply as it blends: not kept, however long it stays.
TEST(ScaledImagesLifetime, RangesOfOneColourARowAreNotKept) {
    auto tex = Pattern();
    SDL_Surface* dst = Canvas(200, 200);
    SoftBlitter blitter(dst);
    const uint8_t white[4] = {255, 255, 255, 255};
    for (int f = 0; f < 10; ++f) {
        blitter.BeginFrame();
        blitter.Blit(*tex, 12, 0, 12, 16, 0.0f, 0.0f, 190.0f, 170.0f, false, false, white, {0, 0, 200, 200});
        blitter.Blit(*tex, 3, 3, 1, 1, 0.0f, 0.0f, 150.0f, 100.0f, false, false, white, {0, 0, 200, 200});
    }
    EXPECT_EQ(blitter.images().images(), 0u);
    SDL_FreeSurface(dst);
}

// Repainted pixels are drawn, not the image of the old ones; a Texture gone
// takes its images with it.
TEST(ScaledImagesLifetime, RepaintedAndFreedTexturesAreNotDrawnFromOldImages) {
    auto tex = Pattern();
    SDL_Surface* direct = Canvas(64, 64);
    SDL_Surface* kept = Canvas(64, 64);
    SoftBlitter sampling(direct), keeping(kept);
    const uint8_t white[4] = {255, 255, 255, 255};
    const BlitRect all{0, 0, 64, 64};
    auto frame = [&](const std::shared_ptr<Texture>& t) {
        sampling.BeginFrame();
        keeping.BeginFrame();
        sampling.Blit(t->surface(), 0, 0, 24, 16, 2.5f, 3.5f, 50.0f, 33.0f, false, false, white, all);
        keeping.Blit(*t, 0, 0, 24, 16, 2.5f, 3.5f, 50.0f, 33.0f, false, false, white, all);
    };
    for (int f = 0; f < 3; ++f) frame(tex);
    ASSERT_EQ(keeping.images().images(), 1u);
    // New pixels in place, marked changed (SetPixel marks it).
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            tex->SetPixel(x, y, 0xFF00FF00u | uint32_t(x * 10) << 16 | uint32_t(y * 15));
    for (int f = 0; f < 3; ++f) {
        frame(tex);
        EXPECT_TRUE(SamePixels(direct, kept));
    }
    tex.reset();
    keeping.PurgeGone();
    EXPECT_EQ(keeping.images().images(), 0u);
    EXPECT_EQ(keeping.images().texels(), 0u);
    SDL_FreeSurface(direct);
    SDL_FreeSurface(kept);
}

// The texels kept stay under the cap: the images used least recently make way.
TEST(ScaledImagesLifetime, TheCapHoldsAndTheLeastRecentlyUsedGoFirst) {
    auto tex = Pattern();
    ScaledImages images(4000);
    auto key = [&](int w) { return ScaledImages::Key{tex.get(), tex->version(), 0, 0, 24, 16, w, 30, 0}; };
    bool fill = false;
    // Sizes 20..29 wide, 30 high (600..870 texels): seen two frames, kept on the third.
    for (int round = 0; round < 3; ++round) {
        images.NextFrame();
        for (int w = 20; w < 30; ++w)
            if (ScaledImages::Image* e = images.Find(key(w), *tex, fill); e && fill && images.Reserve(*e))
                images.Filled(*e);
    }
    // 600 + 630 + 660 + 690 + 720 fit; what does not fit waits, as nothing
    // of an earlier frame can make way.
    EXPECT_EQ(images.images(), 5u);
    EXPECT_EQ(images.texels(), 3300u);
    // Next frame two of them are used again; a new size displaces one of the others.
    images.NextFrame();
    for (int w : {20, 21}) {
        EXPECT_NE(images.Find(key(w), *tex, fill), nullptr);
        EXPECT_FALSE(fill);
    }
    ScaledImages::Image* e = images.Find(key(29), *tex, fill);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(fill);
    ASSERT_TRUE(images.Reserve(*e));
    images.Filled(*e);
    EXPECT_EQ(images.images(), 5u);
    EXPECT_LE(images.texels(), 4000u);
    images.NextFrame();
    for (int w : {20, 21, 29}) {
        EXPECT_NE(images.Find(key(w), *tex, fill), nullptr) << w;
        EXPECT_FALSE(fill);
    }
}

// A scaled list drawn a few times keeps images for its quads; a new scale (the
// window resized) drops them all.
TEST(ScaledImagesLifetime, ANewScaleDropsTheImages) {
    auto tex = Pattern();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 450, 800, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(sdl, nullptr);
    {
        DrawListRenderer drawer(sdl, target);
        drawer.SetScale(0.625f);
        DrawList list;
        list.Clear();
        const glm::vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        for (int i = 0; i < 6; ++i) {
            const float x = 40.0f + i * 100.0f, y = 100.0f + i * 150.0f, s = 60.0f + i * 10.0f;
            const glm::vec2 corners[4] = {{x, y + s}, {x, y}, {x + s, y}, {x + s, y + s}};
            list.AddQuad(tex.get(), corners, uv, glm::vec4(1.0f), DrawClip{});
        }
        list.SetVersion(1);
        for (int f = 0; f < 3; ++f) drawer.Draw(list);
        EXPECT_EQ(drawer.scaledImages(), 6u);
        EXPECT_GT(drawer.scaledImageTexels(), 0u);
        drawer.SetScale(0.625f);  // the same scale keeps them
        EXPECT_EQ(drawer.scaledImages(), 6u);
        drawer.SetScale(0.5f);
        EXPECT_EQ(drawer.scaledImages(), 0u);
        EXPECT_EQ(drawer.scaledImageTexels(), 0u);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
}

}  // namespace
