// The software blitter against a plain per-pixel model: straight alpha over,
// texels modulated by one colour, bilinear at pixel centres when scaled.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/backend/sdl/PixelMath.h"
#include "engine/backend/sdl/SoftBlitter.h"

namespace {

struct Case {
    const char* name;
    int sx, sy, sw, sh;
    float dx, dy, dw, dh;
    bool flipX, flipY;
    uint8_t tint[4];
    BlitRect clip;
};

// RGBA bytes of texel (x, y) of an 8 x 8 test texture with varied colour and alpha.
void TexelOf(int x, int y, uint8_t out[4]) {
    // All values fit a byte for x and y up to 7: red reaches 231, green 221, and blue wraps
    // through the mask. Texel (2, 1) is 71, 41, 26 with alpha 60 + 40 = 100.
    out[0] = uint8_t(x * 32 + 7);
    out[1] = uint8_t(y * 30 + 11);
    out[2] = uint8_t((x * y * 13) & 255);
    out[3] = uint8_t((x + y) % 4 == 0 ? 0 : (x + y) % 4 == 1 ? 255 : 60 + 20 * x);
}

class SoftBlitterTest : public ::testing::TestWithParam<Case> {};

TEST_P(SoftBlitterTest, MatchesThePerPixelModel) {
    const Case& c = GetParam();
    SDL_Surface* tex = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(tex && dst);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            TexelOf(x, y, static_cast<uint8_t*>(tex->pixels) + y * tex->pitch + x * 4);
    // Destination: a gradient, half transparent on the right.
    auto dstPixel = [&](int x, int y) -> uint32_t& {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + y * dst->pitch)[x];
    };
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            dstPixel(x, y) =
                (uint32_t(x < 20 ? 255 : 128) << 24) | (uint32_t(x * 6) << 16) | (uint32_t(y * 8) << 8) | 90u;
    // The blit overwrites the background in place, so the model takes its old pixels from this
    // copy, and the repeat passes restore from it.
    SDL_Surface* before = SDL_ConvertSurface(dst, dst->format, 0);

    SoftBlitter blitter(dst);
    ASSERT_TRUE(blitter.ok());
    blitter.Blit(tex, c.sx, c.sy, c.sw, c.sh, c.dx, c.dy, c.dw, c.dh, c.flipX, c.flipY, c.tint, c.clip);

    // Both edges are truncated and the size is their difference, so a fraction need not widen the
    // quad: dx 10.7 with dw 5 gives X0 10 and int(15.7) = 15, hence W 5.
    const int X0 = int(c.dx), Y0 = int(c.dy), W = int(c.dx + c.dw) - X0, H = int(c.dy + c.dh) - Y0;
    int worst = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const uint32_t old =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(before->pixels) + y * before->pitch)[x];
            double want[4] = {double((old >> 16) & 255), double((old >> 8) & 255), double(old & 255),
                              double(old >> 24)};
            // Pixels failing this test keep the old value as the expected one, so drawing outside
            // the quad or the clip also counts towards worst.
            const bool inside = x >= X0 && x < X0 + W && y >= Y0 && y < Y0 + H && x >= c.clip.x0 &&
                                x < c.clip.x1 && y >= c.clip.y0 && y < c.clip.y1;
            if (inside) {
                // Bilinear sample of the source range at the pixel centre.
                int i = x - X0, j = y - Y0;
                if (c.flipX) i = W - 1 - i;
                if (c.flipY) j = H - 1 - j;
                // The clamp keeps border samples inside the source rectangle. In the stretched
                // case, 3 texels over 37 pixels, pixel 0 gives -0.46 and becomes 0, pixel 18 gives
                // exactly 1, and pixel 36 gives 2.46 and becomes 2.
                const double u = std::clamp((i + 0.5) * c.sw / W - 0.5, 0.0, c.sw - 1.0);
                const double v = std::clamp((j + 0.5) * c.sh / H - 0.5, 0.0, c.sh - 1.0);
                // The second neighbour stops at the last texel of the source rectangle, not of the
                // texture, so texels beside the sprite do not bleed in.
                const int u0 = int(u), v0 = int(v), u1 = std::min(u0 + 1, c.sw - 1),
                          v1 = std::min(v0 + 1, c.sh - 1);
                const double fu = u - u0, fv = v - v0;
                double s[4];
                for (int k = 0; k < 4; ++k) {
                    uint8_t t00[4], t10[4], t01[4], t11[4];
                    TexelOf(c.sx + u0, c.sy + v0, t00);
                    TexelOf(c.sx + u1, c.sy + v0, t10);
                    TexelOf(c.sx + u0, c.sy + v1, t01);
                    TexelOf(c.sx + u1, c.sy + v1, t11);
                    // Channels are filtered as straight values, not weighted by alpha, so the
                    // colour of a clear texel still mixes into its neighbours. The tint comes
                    // after the filter.
                    s[k] =
                        (t00[k] * (1 - fu) + t10[k] * fu) * (1 - fv) + (t01[k] * (1 - fu) + t11[k] * fu) * fv;
                    s[k] *= c.tint[k] / 255.0;
                }
                const double a = s[3] / 255.0;
                for (int k = 0; k < 3; ++k) want[k] = s[k] * a + want[k] * (1 - a);
                // Source alpha 100 over 128 gives 100 + 128 * (1 - 100/255), about 178. The
                // colours above are not divided by this result.
                want[3] = s[3] + want[3] * (1 - a);
            }
            const uint32_t got = dstPixel(x, y);
            const int g[4] = {int((got >> 16) & 255), int((got >> 8) & 255), int(got & 255), int(got >> 24)};
            for (int k = 0; k < 4; ++k) worst = std::max(worst, int(std::lround(std::fabs(g[k] - want[k]))));
        }
    // Fixed-point weights and rounding: a few levels, never a wrong channel or pixel.
    EXPECT_LE(worst, 4) << c.name;

    // The same quad again in the same frame: shaded once into a kept image on
    // its second use, blended from it on the third; the pixels do not change.
    SDL_Surface* first = SDL_ConvertSurface(dst, dst->format, 0);
    for (int pass = 2; pass <= 3; ++pass) {
        // Without the restored background each pass would blend over the previous result. The
        // comparison is byte for byte, tighter than the tolerance allowed against the model.
        std::memcpy(dst->pixels, before->pixels, size_t(dst->pitch) * dst->h);
        blitter.Blit(tex, c.sx, c.sy, c.sw, c.sh, c.dx, c.dy, c.dw, c.dh, c.flipX, c.flipY, c.tint, c.clip);
        EXPECT_EQ(std::memcmp(dst->pixels, first->pixels, size_t(dst->pitch) * dst->h), 0)
            << c.name << ", blit " << pass;
    }
    SDL_FreeSurface(first);
    SDL_FreeSurface(before);
    SDL_FreeSurface(dst);
    SDL_FreeSurface(tex);
}

constexpr BlitRect kAll{0, 0, 1 << 30, 1 << 30};

// The last case spans x -6 to 17 and y 20 to 35 on a 40 x 30 target. Its clip leaves columns 0 to
// 14 and rows 22 to 27, so sampling has to begin partway into the quad.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoftBlitterTest,
    ::testing::Values(
        Case{"texel for texel", 0, 0, 8, 8, 3, 2, 8, 8, false, false, {255, 255, 255, 255}, kAll},
        Case{"tinted, part of the texture",
             2,
             1,
             5,
             6,
             10.7f,
             4.2f,
             5,
             6,
             false,
             false,
             {200, 100, 50, 180},
             kAll},
        Case{"mirrored both ways", 0, 0, 8, 8, 1, 1, 8, 8, true, true, {255, 255, 255, 255}, kAll},
        Case{"stretched", 1, 1, 3, 2, 0, 0, 37, 25, false, false, {255, 255, 255, 255}, kAll},
        Case{"shrunk and tinted", 0, 0, 8, 8, 5, 5, 5, 3, false, true, {90, 255, 160, 255}, kAll},
        Case{"clipped and off the edge",
             0,
             0,
             8,
             8,
             -6,
             20,
             24,
             16,
             false,
             false,
             {255, 255, 255, 255},
             BlitRect{0, 22, 15, 28}}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // gtest accepts only letters, digits and underscores in a parameter name, so "texel for
        // texel" becomes texel_for_texel. The cast is needed because isalnum is undefined for
        // negative char values.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Every row-kernel table against one fixed-point model per pixel, bit for
// bit: random texels, tints, sizes, positions, clips and flips, each quad
// blitted three times (drawn, shaded into a kept image, blended from it).
enum class Texels { Noise, Runs, UniformRows, Opaque };
enum class Tint { Plain, Random, OpaqueColour };

// scaled picks a random destination size and allows a horizontal flip; without it the size follows
// the source. The seed fixes the whole run of texels and quads.
struct RandomCase {
    const char* name;
    Texels texels;
    Tint tint;
    bool scaled;
    unsigned seed;
};

// gtest finds this by argument-dependent lookup and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const RandomCase& c, std::ostream* os) {
    *os << c.name;
}

class SoftBlitterKernels : public ::testing::TestWithParam<RandomCase> {};

// Outside Opaque, about a quarter of the texels are forced clear and a quarter solid, so the end
// values 0 and 255 turn up far more often than chance would give. The three draws are made for
// every kind, so the numbers used up do not depend on it.
uint32_t RandomTexel(std::mt19937& rng, Texels kind) {
    const uint32_t rgb = rng() & 0xFFFFFFu;
    const uint32_t pick = rng() % 4;
    uint32_t a = rng() & 255;
    if (kind == Texels::Opaque)
        a = 255;
    else if (pick == 0)
        a = 0;
    else if (pick == 1)
        a = 255;
    return (a << 24) | rgb;  // RGBA bytes as a little-endian word
}

// The blitter's sampling position: pixel centres in 1/256 texel, clamped.
int Position(int i, int count, int src) {
    // Eight texels over four pixels: pixel 0 gives 2048 / 8 - 128 = 128, halfway between texels 0
    // and 1. Four texels over eight pixels: pixel 0 gives 64 - 128 = -64, clamped to 0, and pixel
    // 7 gives 832, clamped to 768, which is texel 3 with no fraction. Equal sizes give exactly 256
    // * i. count must not be zero.
    const int64_t p = ((int64_t(2 * i + 1) * src * 256) / (2 * count)) - 128;
    return static_cast<int>(std::clamp<int64_t>(p, 0, int64_t(src - 1) * 256));
}

TEST_P(SoftBlitterKernels, EveryKernelTableGivesTheModelsPixels) {
    using namespace pixel_math;
    const RandomCase& c = GetParam();
    // The sequence of mt19937 is fixed by the standard and used here without a distribution, so a
    // failing quad repeats from run to run. Adding or removing a draw changes everything after it.
    std::mt19937 rng(c.seed);
    const int tw = 70, th = 40, dw = 97, dh = 61;
    SDL_Surface* tex = SDL_CreateRGBSurfaceWithFormat(0, tw, th, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(tex && dst);
    auto texel = [&](int x, int y) -> uint32_t& {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(tex->pixels) + y * tex->pitch)[x];
    };
    auto pixel = [&](int x, int y) -> uint32_t& {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + y * dst->pitch)[x];
    };
    for (int y = 0; y < th; ++y) {
        // Runs: stretches of one texel; uniform rows: whole rows of one texel, every other row.
        uint32_t run = RandomTexel(rng, c.texels);
        // Two rows in three are uniform (0, 2, 3, 5, 6) and the one between is noise, so vertical
        // filtering meets uniform neighbours such as 2 and 3 as well as mixed ones.
        const bool uniformRow = c.texels == Texels::UniformRows && (y % 3 != 1);
        for (int x = 0; x < tw; ++x) {
            if (c.texels == Texels::Noise || c.texels == Texels::Opaque)
                run = RandomTexel(rng, c.texels);
            else if (c.texels == Texels::Runs && rng() % 9 == 0)
                run = RandomTexel(rng, c.texels);
            else if (c.texels == Texels::UniformRows && !uniformRow)
                run = RandomTexel(rng, c.texels);
            texel(x, y) = run;
        }
    }
    std::vector<PixelSpans> tables = {PixelSpans::Scalar()};
#if defined(__SSE2__)
    tables.push_back(PixelSpans::Sse2());
    // SSE2 is settled at compile time, but AVX2 depends on the machine running the test, so its
    // table is added only after asking.
    if (PixelSpans::HasAvx2()) tables.push_back(PixelSpans::Avx2());
#endif
    std::vector<uint32_t> background(size_t(dw) * dh), want(background.size());
    for (int quad = 0; quad < 60; ++quad) {
        for (uint32_t& p : background) p = rng();
        int sw = 1 + int(rng() % tw), sh = 1 + int(rng() % th);
        const int sx = int(rng() % (tw - sw + 1)), sy = int(rng() % (th - sh + 1));
        int W = sw, H = sh;
        if (c.scaled) {
            W = 1 + int(rng() % 120);
            H = 1 + int(rng() % 80);
        }
        // The cast to int comes before the subtraction because the draw is unsigned and would wrap
        // instead of going negative. fx runs from -29.75 to 106.25 on a target 97 wide, so quads
        // can hang over either side or miss it.
        const float fx = float(int(rng() % (dw + 40)) - 30) + 0.25f, fy = float(int(rng() % (dh + 30)) - 20);
        const bool flipX = c.scaled && rng() % 2, flipY = rng() % 2;
        uint8_t tint[4] = {255, 255, 255, 255};
        if (c.tint != Tint::Plain)
            for (int k = 0; k < 4; ++k) tint[k] = uint8_t(rng());
        if (c.tint == Tint::OpaqueColour) tint[3] = 255;
        const int clipX = int(rng() % dw), clipY = int(rng() % dh);
        const BlitRect clip =
            rng() % 2 ? BlitRect{0, 0, 1 << 30, 1 << 30}
                      : BlitRect{clipX, clipY, clipX + 1 + int(rng() % dw), clipY + 1 + int(rng() % dh)};

        // The model.
        // Both edges truncated: the quad covers [int(fx), int(fx + W)) and scales to that.
        const int X0 = int(fx), Y0 = int(fy);
        // Truncation goes towards zero, so a quad crossing 0 loses a column: fx -4.75 with W 10
        // runs from -4 to int(5.25) = 5, which is DW 9, and is resampled even in an unscaled case.
        // W 1 at -0.75 gives DW 0; the loops are then empty and Position does not divide by zero.
        const int DW = int(fx + float(W)) - X0, DH = int(fy + float(H)) - Y0;
        const bool direct = sw == DW && sh == DH && !flipX;
        want = background;
        for (int y = std::max({Y0, clip.y0, 0}); y < std::min({Y0 + DH, clip.y1, dh}); ++y)
            for (int x = std::max({X0, clip.x0, 0}); x < std::min({X0 + DW, clip.x1, dw}); ++x) {
                const int i = x - X0, j = y - Y0;
                uint32_t t;
                if (direct) {
                    t = texel(sx + i, sy + (flipY ? DH - 1 - j : j));
                } else {
                    const int px = Position(flipX ? DW - 1 - i : i, DW, sw);
                    const int py = Position(flipY ? DH - 1 - j : j, DH, sh);
                    const int tx0 = px >> 8, tx1 = std::min(tx0 + 1, sw - 1);
                    const int ty0 = py >> 8, ty1 = std::min(ty0 + 1, sh - 1);
                    const uint32_t u = uint32_t(px & 255), v = uint32_t(py & 255);
                    // The two rows are blended first, then the two columns. Each step ends in a
                    // packed 32-bit texel, so swapping them could change the low bits, and the
                    // comparison is exact.
                    auto column = [&](int tx) {
                        const uint32_t a = texel(sx + tx, sy + ty0), b = texel(sx + tx, sy + ty1);
                        return v ? Lerp(a, b, v) : a;
                    };
                    t = u ? Lerp(column(tx0), column(tx1), u) : column(tx0);
                }
                // A clear texel leaves the background word untouched. The test looks at the
                // sampled alpha, before the tint.
                if (!(t >> 24)) continue;
                Over(want[size_t(y) * dw + x], Modulate(ToArgb(t), tint[0], tint[1], tint[2], tint[3]));
            }

        for (const PixelSpans& table : tables) {
            SoftBlitter blitter(dst, table);
            // Called once ahead of the three uses, so they all belong to the same frame.
            blitter.BeginFrame();
            for (int use = 1; use <= 3; ++use) {
                // Each use must start from the same background, since the quad blends with what is
                // there. Rows are copied one at a time because the surface's pitch may exceed the
                // packed row.
                for (int y = 0; y < dh; ++y)
                    std::memcpy(&pixel(0, y), &background[size_t(y) * dw], size_t(dw) * 4);
                blitter.Blit(tex, sx, sy, sw, sh, fx, fy, float(W), float(H), flipX, flipY, tint, clip);
                int wrong = 0, firstX = -1, firstY = -1;
                // Only the first differing pixel is recorded, while wrong is still 0. The message
                // below is built only when the assertion fails, so it is not evaluated with the -1
                // positions.
                for (int y = 0; y < dh; ++y)
                    for (int x = 0; x < dw; ++x)
                        if (pixel(x, y) != want[size_t(y) * dw + x] && wrong++ == 0) firstX = x, firstY = y;
                ASSERT_EQ(wrong, 0) << c.name << ", kernels " << int(table.level) << ", quad " << quad << " ("
                                    << sx << "," << sy << " " << sw << "x" << sh << " -> " << fx << "," << fy
                                    << " " << W << "x" << H << (flipX ? " flipX" : "")
                                    << (flipY ? " flipY" : "") << "), use " << use << ", first at " << firstX
                                    << "," << firstY << ": " << std::hex << pixel(firstX, firstY) << " not "
                                    << want[size_t(firstY) * dw + firstX];
            }
        }
    }
    SDL_FreeSurface(dst);
    SDL_FreeSurface(tex);
}

INSTANTIATE_TEST_SUITE_P(
    Random, SoftBlitterKernels,
    ::testing::Values(RandomCase{"noise_texel_for_texel", Texels::Noise, Tint::Plain, false, 1},
                      RandomCase{"noise_tinted_texel_for_texel", Texels::Noise, Tint::Random, false, 2},
                      RandomCase{"opaque_under_opaque_colour", Texels::Opaque, Tint::OpaqueColour, false, 3},
                      RandomCase{"opaque_plain", Texels::Opaque, Tint::Plain, false, 4},
                      RandomCase{"runs_scaled", Texels::Runs, Tint::Plain, true, 5},
                      RandomCase{"runs_scaled_tinted", Texels::Runs, Tint::Random, true, 6},
                      RandomCase{"uniform_rows_scaled", Texels::UniformRows, Tint::Plain, true, 7},
                      RandomCase{"uniform_rows_scaled_tinted", Texels::UniformRows, Tint::Random, true, 8},
                      RandomCase{"noise_scaled_opaque_colour", Texels::Noise, Tint::OpaqueColour, true, 9}),
    [](const ::testing::TestParamInfo<RandomCase>& info) { return std::string(info.param.name); });

// The slices of a sprite being scaled (a popup while it opens) share edges at
// fractions of a pixel; scaled or not, they cover the span between them whole.
TEST(SoftBlitterSeams, QuadsSharingAnEdgeAtAFractionLeaveNoGap) {
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 64, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* tex = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(dst && tex);
    SDL_FillRect(tex, nullptr, 0xFFFFFFFFu);
    const uint8_t white[4] = {255, 255, 255, 255};
    // In the third set the first quad runs from 3.25 to 3.9 and covers no column, since both edges
    // truncate to 3; the second quad has to take column 3.
    struct Case {
        float edges[4];  // three quads side by side: [e0, e1), [e1, e2), [e2, e3)
    } cases[] = {
        {{2.7f, 11.3f, 20.55f, 31.9f}}, {{0.5f, 4.5f, 8.5f, 12.5f}}, {{3.25f, 3.9f, 17.01f, 40.99f}}};
    for (const Case& c : cases) {
        SDL_FillRect(dst, nullptr, 0xFF000000u);
        SoftBlitter blitter(dst);
        ASSERT_TRUE(blitter.ok());
        blitter.BeginFrame();
        for (int q = 0; q < 3; ++q)
            blitter.Blit(tex, 0, 0, 4, 4, c.edges[q], 1.0f, c.edges[q + 1] - c.edges[q], 4.0f, false, false,
                         white, BlitRect{0, 0, 1 << 30, 1 << 30});
        // The quads cover rows 1 to 4, so row 2 lies inside them and only the seams between quads
        // matter.
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(dst->pixels) + 2 * dst->pitch);
        // The span ends before the truncated last edge: 2.7 to 31.9 covers columns 2 to 30.
        for (int x = int(c.edges[0]); x < int(c.edges[3]); ++x)
            EXPECT_EQ(row[x] & 0xFFFFFFu, 0xFFFFFFu)
                << "column " << x << " left out, quads from " << c.edges[0];
    }
    SDL_FreeSurface(tex);
    SDL_FreeSurface(dst);
}

}  // namespace
