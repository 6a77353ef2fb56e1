// The scaler writes a page canvas's byte order (red first) as it writes the
// window's: the same picture, red and blue in their places, opaque.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/backend/sdl/SurfaceScaler.h"

namespace {
uint32_t Pixel(const SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
}
}  // namespace

TEST(SurfaceScalerTest, RedFirstSurfacesGetTheSamePicture) {
    // A 72 x 128 frame (the design's shape) of distinct colours, scaled up 2.5 times
    // into a box with bars, then one damaged part scaled again.
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 72, 128, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(frame);
    for (int y = 0; y < frame->h; ++y)
        for (int x = 0; x < frame->w; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(frame->pixels) + y * frame->pitch)[x] =
                0xFF000000u | uint32_t(x * 3) << 16 | uint32_t(y * 2) << 8 | uint32_t(255 - x - y);
    struct Case {
        Uint32 format;
        bool redFirst;
    };
    const Case cases[] = {{SDL_PIXELFORMAT_ARGB8888, false}, {SDL_PIXELFORMAT_ABGR8888, true}};
    SDL_Surface* out[2] = {};
    for (int i = 0; i < 2; ++i) {
        out[i] = SDL_CreateRGBSurfaceWithFormat(0, 200, 340, 32, cases[i].format);
        ASSERT_TRUE(out[i]);
        SDL_FillRect(out[i], nullptr, 0);  // alpha 0 everywhere: the scaler must make its pixels opaque
        SurfaceScaler scaler;
        scaler.SetLayout(72, 128, 10, 10, 180, 320);
        SDL_Rect put;
        ASSERT_TRUE(scaler.Put(frame, out[i], DamageRect{0, 0, 72, 128}, put));
        EXPECT_EQ(put.x, 10);
        EXPECT_EQ(put.w, 180);
        ASSERT_TRUE(scaler.Put(frame, out[i], DamageRect{20, 30, 40, 50}, put));
    }
    int differing = 0, transparent = 0;
    for (int y = 10; y < 330; ++y)
        for (int x = 10; x < 190; ++x) {
            Uint8 r[2], g[2], b[2], a[2];
            for (int i = 0; i < 2; ++i)
                SDL_GetRGBA(Pixel(out[i], x, y), out[i]->format, &r[i], &g[i], &b[i], &a[i]);
            differing += r[0] != r[1] || g[0] != g[1] || b[0] != b[1];
            transparent += a[1] != 255;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(transparent, 0);
    // A red-first pixel has red in its lowest byte, as a canvas's ImageData reads it.
    const uint32_t p = Pixel(out[1], 100, 100);
    Uint8 r, g, b;
    SDL_GetRGB(Pixel(out[0], 100, 100), out[0]->format, &r, &g, &b);
    EXPECT_EQ(p & 0xFFu, r);
    EXPECT_EQ((p >> 16) & 0xFFu, b);
    for (SDL_Surface* s : out) SDL_FreeSurface(s);
    SDL_FreeSurface(frame);
}
