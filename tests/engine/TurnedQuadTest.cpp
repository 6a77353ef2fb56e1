// Quads that are not plain rectangles (turned, skewed) on the software canvas:
// drawn from a device texture of only the texels they reach, they equal the
// same quads drawn by SDL from a device copy of the whole texture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/backend/sdl/DrawListRenderer.h"
#include "engine/backend/sdl/SoftwareCanvas.h"
#include "engine/render/DrawList.h"

namespace {

// One case of the suite below. The quad is given as a plain rectangle plus an angle, and AddTurned
// turns it about its centre, so cx, cy stay put whatever the angle.
struct Turned {
    const char* name;
    float degrees;
    float cx, cy, w, h;    // centre and size on screen
    float u0, v0, u1, v1;  // texel range, 0..1
    glm::vec4 color;
    // Picks which cache counters the test expects. Cases that leave it out of their initialiser
    // get true.
    bool fromPart = true;  // false: a corner on the far edge, which the whole texture draws
};

// A 256 x 256 texture of varied colour and alpha, so that any texel read from
// the wrong place shows.
std::shared_ptr<Texture> Pattern() {
    auto t = Texture::Create(256, 256, 0);
    // Red holds x and green holds y, so a texel carries its own position. Texel (3, 1) gets red 3,
    // green 1, blue 21 + 3 = 24 and alpha 120 + 24 = 144. Where x + y divides by 5 the alpha is 0,
    // which puts see-through diagonals beside half-opaque texels; elsewhere it runs from 120 to
    // 240 and so fits its byte.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            t->SetPixel(x, y,
                        uint32_t(x) << 24 | uint32_t(y) << 16 | uint32_t((x * 7 + y * 3) & 255) << 8 |
                            uint32_t((x + y) % 5 == 0 ? 0 : 120 + (x % 16) * 8));
    return t;
}

void AddTurned(DrawList& list, const Texture* tex, const Turned& q) {
    const float a = q.degrees * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
    // Offsets from the centre before turning, left side first, with y at +h/2, then -h/2, then the
    // right side the other way round. The uv array must keep this same order or the picture is
    // mirrored or twisted.
    const glm::vec2 half[4] = {
        {-q.w / 2, q.h / 2}, {-q.w / 2, -q.h / 2}, {q.w / 2, -q.h / 2}, {q.w / 2, q.h / 2}};
    glm::vec2 corners[4];
    // A plain rotation of the offset, then the move to the centre. In the 30 degree case the first
    // offset (-100, 80) becomes about (-126.6, 19.3), so the corner lands near (233.4, 659.3).
    for (int k = 0; k < 4; ++k)
        corners[k] = {q.cx + half[k].x * c - half[k].y * s, q.cy + half[k].x * s + half[k].y * c};
    // Paired with the corners by index: v1 belongs to the +h/2 side and v0 to the -h/2 side.
    const glm::vec2 uv[4] = {{q.u0, q.v1}, {q.u0, q.v0}, {q.u1, q.v0}, {q.u1, q.v1}};
    list.AddQuad(tex, corners, uv, q.color, DrawClip{});
}

class TurnedQuadTest : public ::testing::TestWithParam<Turned> {};

// The same list is drawn twice, once by the canvas and once by a plain SDL software renderer, and
// the two pictures are compared pixel by pixel. The cache counters then tell which path the canvas
// took to get there.
TEST_P(TurnedQuadTest, DrawnFromAPartEqualsDrawnFromTheWholeTexture) {
    const Turned& q = GetParam();
    auto tex = Pattern();
    DrawList list;
    list.Clear();
    AddTurned(list, tex.get(), q);
    list.SetVersion(1);

    SoftwareCanvas canvas;
    ASSERT_TRUE(canvas.ok());
    canvas.Draw(list);

    // SDL's own software renderer with no blitter: a device copy of the whole texture.
    SDL_Surface* whole =
        SDL_CreateRGBSurfaceWithFormat(0, DrawList::kWidth, DrawList::kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(whole, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(whole);
    ASSERT_NE(sdl, nullptr);
    {
        // The inner block ends the life of this drawer before the SDL renderer it was built on is
        // destroyed at the end of the test.
        DrawListRenderer reference(sdl);
        reference.Draw(list);
        SDL_RenderPresent(sdl);
        // Confirms that the reference went through a device copy of the whole texture; otherwise
        // the comparison would not set the two paths against each other.
        EXPECT_EQ(reference.cachedTextures(), 1u);
    }

    int differ = 0, drawn = 0;
    for (int y = 0; y < DrawList::kHeight; ++y)
        for (int x = 0; x < DrawList::kWidth; ++x) {
            const uint32_t a = canvas.Pixel(x, y);
            // The pitch is in bytes and may exceed width times four, so the row is found in bytes
            // before it is read as 32-bit pixels.
            const auto* row = static_cast<const uint8_t*>(whole->pixels) + y * whole->pitch;
            uint8_t r, g, b, al;
            SDL_GetRGBA(reinterpret_cast<const uint32_t*>(row)[x], whole->format, &r, &g, &b, &al);
            // The surface stores ARGB while the canvas gives red in the top byte and alpha in the
            // lowest, so the channels are repacked before comparing.
            const uint32_t w = uint32_t(r) << 24 | uint32_t(g) << 16 | uint32_t(b) << 8 | al;
            if (a != w) ++differ;
            // 0x000000FF is opaque black, the colour where nothing was drawn. Counting the rest
            // keeps two equally empty pictures from passing.
            if (a != 0x000000FFu) ++drawn;
        }
    EXPECT_EQ(differ, 0) << q.name;
    EXPECT_GT(drawn, 100) << "the quad was drawn";
    const DrawListRenderer& drawer = canvas.drawer();
    if (!q.fromPart) {
        EXPECT_EQ(drawer.cachedTextures(), 1u);
        EXPECT_EQ(drawer.cachedParts(), 0u);
    } else {
        EXPECT_EQ(drawer.cachedTextures(), 0u) << "no device copy of the whole texture";
        ASSERT_EQ(drawer.cachedParts(), 1u);
        // The texel range plus a margin of 3 in each direction. The first case allows (64 + 3) *
        // (51.2 + 3), about 3631 texels, against 65536 in the whole texture.
        const float reach = (q.u1 - q.u0) * 256 + 3, reachV = (q.v1 - q.v0) * 256 + 3;
        EXPECT_LE(double(drawer.cachedPartTexels()), double(reach * reachV));
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(whole);
}

INSTANTIATE_TEST_SUITE_P(Quads, TurnedQuadTest,
                         ::testing::Values(Turned{"a corner sprite turned", 30.0f, 360, 640, 200, 160, 0.0f,
                                                  0.0f, 0.25f, 0.2f, glm::vec4(1)},
                                           Turned{"a middle sprite turned and tinted", 200.0f, 300, 500, 90,
                                                  140, 0.4f, 0.3f, 0.55f, 0.7f,
                                                  glm::vec4(0.8f, 0.5f, 1.0f, 0.7f)},
                                           Turned{"the far edge, shrunk", 75.0f, 500, 900, 40, 40, 0.75f,
                                                  0.8f, 1.0f, 1.0f, glm::vec4(1), false},
                                           Turned{"a sliver, enlarged", 10.0f, 400, 300, 500, 60, 0.5f, 0.5f,
                                                  0.53f, 0.52f, glm::vec4(1, 1, 1, 0.5f)}),
                         [](const ::testing::TestParamInfo<Turned>& info) {
                             // Test names in gtest may hold just letters, digits and underscores,
                             // so "the far edge, shrunk" becomes "the_far_edge__shrunk".
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

TEST(TurnedQuadPartsTest, PartIsMadeAgainWhenItsTextureChangesOrGoes) {
    SoftwareCanvas canvas;
    ASSERT_TRUE(canvas.ok());
    auto tex = Pattern();
    const Turned q{"turned", 45.0f, 360, 640, 100, 100, 0.1f, 0.1f, 0.3f, 0.3f, glm::vec4(1)};
    // Builds a fresh list for each draw on the one canvas, so what carries over between draws is
    // the canvas's own cache. The version rises with each call.
    auto draw = [&](const Texture* t, uint64_t version) {
        DrawList list;
        list.Clear();
        AddTurned(list, t, q);
        list.SetVersion(version);
        canvas.Draw(list);
    };
    draw(tex.get(), 1);
    // (360, 640) is the quad's centre, which the 45 degree turn leaves in place.
    const uint32_t before = canvas.Pixel(360, 640);
    // Repainted pixels show on the next draw.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) tex->SetPixel(x, y, 0x20C040FFu);
    draw(tex.get(), 2);
    EXPECT_NE(canvas.Pixel(360, 640), before);
    // The mask drops alpha and compares colour alone. The texture is now one opaque colour and the
    // tint is white, so the colour must come through unchanged.
    EXPECT_EQ(canvas.Pixel(360, 640) & 0xFFFFFF00u, 0x20C04000u);
    // The repainted part took the place of the old one instead of being added beside it.
    EXPECT_EQ(canvas.drawer().cachedParts(), 1u);
    // A texture gone lets its parts go.
    tex.reset();
    auto other = Texture::Create(64, 64, 0xFF0000FFu);
    draw(other.get(), 3);
    // Still one: the part of the released texture has gone and the new texture has its own. A
    // stale part would show in this count or in the colour below.
    EXPECT_EQ(canvas.drawer().cachedParts(), 1u);
    EXPECT_EQ(canvas.Pixel(360, 640) & 0xFFFFFF00u, 0xFF000000u);
}

}  // namespace
