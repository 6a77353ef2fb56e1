/*
 * Paints the loading pictures, backgrounds, logo, default avatar and app icons in code and saves
 * them as PNG files. WriteAll drives it: it asks the other TextureArt methods for one canvas each
 * and passes it to a local save step that records failures. The scenes are built from back to
 * front, starting with Backdrop and adding blocks, sparkles and confetti from the shared helpers,
 * so the order of calls decides what covers what. Random placement comes from constant seeds, a
 * separate one for each scatter.
 */
#include "tools/assetgen/TextureArt.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "tools/assetgen/BlockArt.h"
#include "tools/assetgen/Icons.h"
#include "tools/assetgen/Random.h"
#include "tools/assetgen/TextPainter.h"

namespace assetgen {
namespace {

constexpr int kW = 720, kH = 1280;
constexpr float kDeg = 3.14159265f / 180.0f;

// The order matters: grid values in Picture3, the frozen blocks in Picture6 and the wallpaper
// emblems pick their colour by index here.
const BlockColor kColors[] = {BlockColor::Blue, BlockColor::Green, BlockColor::Red};

// Gradient sky with a soft sunburst and out-of-focus light dots.
void Backdrop(Canvas& c, Color top, Color bottom, uint32_t seed, float rayAlpha = 0.06f) {
    float w = float(c.width()), h = float(c.height());
    c.Fill(Shape::RectXYWH(0, 0, w, h), VerticalGradient(0, top, h, bottom));
    // The rays and the glow share this centre, a little above the middle: y is about 461 on a
    // canvas 1280 high.
    float cx = w / 2, cy = h * 0.36f;
    for (int i = 0; i < 18; ++i) {
        // 18 rays at 20 degree steps, each 10 degrees wide, leave gaps as wide as the rays. A
        // length of 1600 reaches past the farthest corner, about 895 away on a 720 by 1280 canvas.
        float a = i * 20.0f;
        Shape ray =
            Shape::Polygon({{cx, cy},
                            {cx + std::cos((a - 5) * kDeg) * 1600, cy + std::sin((a - 5) * kDeg) * 1600},
                            {cx + std::cos((a + 5) * kDeg) * 1600, cy + std::sin((a + 5) * kDeg) * 1600}});
        // The rays run far beyond the edges, so they are cut to the canvas rectangle.
        c.Fill(ray.Intersect(Shape::RectXYWH(0, 0, w, h)), Color::White(rayAlpha));
    }
    c.FillSoft(Shape::Circle(cx, cy, w * 0.25f), Solid(Color::White(0.16f)), w * 0.3f);
    Random rnd(seed);
    for (int i = 0; i < 26; ++i) {
        float x = rnd.Range(0.0f, w), y = rnd.Range(0.0f, h * 0.8f), r = rnd.Range(8.0f, 40.0f);
        c.FillSoft(Shape::Circle(x, y, r), Solid(Color::White(rnd.Range(0.04f, 0.12f))), r * 0.3f);
    }
    // Darker floor where the loading tip and bar sit.
    c.Fill(Shape::RectXYWH(0, h * 0.72f, w, h * 0.28f),
           VerticalGradient(h * 0.72f, bottom.WithAlpha(0.0f), h, bottom.Darker(0.35f)));
}

// A block drawn with a soft shadow below it.
void PlaceBlock(Canvas& c, const Canvas& block, float cx, float cy, float scale, float rot,
                float opacity = 1.0f) {
    // The shadow is a little narrower than the block and sits a tenth of its height lower. A
    // canvas 120 wide at scale 0.95 gives a half width of about 52 against 57 for the block, and a
    // drop of 11.4. Turning it about the block's centre keeps the two together when the block is
    // tilted.
    float half = block.width() * scale * 0.46f;
    Shape shadow = Shape::RoundRect(cx, cy + block.height() * scale * 0.1f, half, half, half * 0.3f)
                       .Rotated(rot, cx, cy);
    // The shadow fades with the block, so a half transparent block does not get a full shadow.
    c.FillSoft(shadow, Solid(Color::Black(0.22f * opacity)), half * 0.25f);
    c.DrawTransformed(block, cx, cy, scale, rot, opacity);
}

void Confetti(Canvas& c, uint32_t seed, int count, float yMax) {
    Random rnd(seed);
    const Color colors[] = {Color::Rgb(255, 220, 70), Color::Rgb(90, 200, 255), Color::Rgb(255, 110, 140),
                            Color::Rgb(130, 240, 120), Color::White()};
    for (int i = 0; i < count; ++i) {
        float x = rnd.Range(0.0f, float(c.width())), y = rnd.Range(0.0f, yMax);
        float w = rnd.Range(6.0f, 14.0f), h = rnd.Range(3.0f, 7.0f), rot = rnd.Range(0.0f, 180.0f);
        // The index relies on Range leaving out its upper bound, as there are 5 colours. Each
        // piece turns about its own centre.
        c.Fill(Shape::RoundRect(x, y, w, h, 2).Rotated(rot, x, y), colors[rnd.Range(0, 5)].WithAlpha(0.85f));
    }
}

void Sparkles(Canvas& c, uint32_t seed, int count, float x0, float y0, float x1, float y1) {
    Random rnd(seed);
    for (int i = 0; i < count; ++i) {
        float x = rnd.Range(x0, x1), y = rnd.Range(y0, y1), r = rnd.Range(8.0f, 22.0f);
        // The glow goes down first so that the sharp star stays bright on top of it.
        c.FillSoft(Shape::Circle(x, y, r * 0.2f), Solid(Color::White(0.6f)), r * 0.5f);
        c.Fill(Shape::Star(x, y, r, r * 0.22f, 4), Color::White(0.95f));
    }
}

void FloatingBlocks(Canvas& c, uint32_t seed, int count, float scaleLo, float scaleHi, float opacity) {
    Random rnd(seed);
    // Static, so the three blocks are drawn on the first call and reused by later ones; position,
    // size and tilt are applied when they are placed.
    static const Canvas small[3] = {BlockArt::Block(BlockColor::Blue, 120, false),
                                    BlockArt::Block(BlockColor::Green, 120, false),
                                    BlockArt::Block(BlockColor::Red, 120, false)};
    for (int i = 0; i < count; ++i) {
        // Centres stop at 70% of the height, 896, just above the point near 922 where the
        // backdrop's darker floor begins.
        float x = rnd.Range(40.0f, kW - 40.0f), y = rnd.Range(60.0f, kH * 0.7f);
        PlaceBlock(c, small[rnd.Range(0, 3)], x, y, rnd.Range(scaleLo, scaleHi), rnd.Range(-30.0f, 30.0f),
                   opacity);
    }
}

Shape Arrow(float x0, float y, float x1, float thickness) {
    // The shaft stops short of the tip so its round end is hidden in the head. With x1 = 400 and
    // thickness 26 its line ends at 368.8 and its cap at 381.8, while the head spans 342.8 to 400.
    return Shape::Capsule(x0, y, x1 - thickness * 1.2f, y, thickness / 2)
        .Union(Shape::Polygon({{x1, y},
                               {x1 - thickness * 2.2f, y - thickness * 1.6f},
                               {x1 - thickness * 2.2f, y + thickness * 1.6f}})
                   .Offset(3));
}

void DrawArrow(Canvas& c, float x0, float y, float x1) {
    Shape a = Arrow(x0, y, x1, 26);
    // Three layers: a shadow moved down by 6, a white rim made by growing the shape by 6, then the
    // coloured arrow on top.
    c.Fill(a.Offset(6).Translated(0, 6), Color::Black(0.2f));
    c.Fill(a.Offset(6), Color::White());
    c.Fill(a, VerticalGradient(y - 40, Color::Rgb(255, 230, 90), y + 40, Color::Rgb(255, 150, 30)));
}

Canvas Picture1() {
    Canvas c(kW, kH);
    Backdrop(c, Color::Rgb(96, 70, 220), Color::Rgb(40, 24, 120), 11);
    FloatingBlocks(c, 12, 7, 0.45f, 0.7f, 0.5f);
    Canvas blue = BlockArt::Block(BlockColor::Blue, 120, false);
    // i % 2 is the column and i / 2 the row, giving centres (110, 450), (222, 450), (110, 562) and
    // (222, 562). Their middle is y = 506, the height of the arrow and the merged block, so all
    // three line up.
    for (int i = 0; i < 4; ++i) PlaceBlock(c, blue, 110.0f + (i % 2) * 112, 450.0f + (i / 2) * 112, 0.95f, 0);
    DrawArrow(c, 300, 506, 400);
    // A pale glow behind the merged block; it must come before the block to stay behind it.
    c.FillSoft(Shape::Circle(550, 506, 120), Solid(Color::Rgb(180, 220, 255, 0.5f)), 60);
    Canvas big = BlockArt::Block(BlockColor::Blue, 230, true);
    PlaceBlock(c, big, 550, 506, 1.0f, 0);
    Sparkles(c, 13, 10, 440, 340, 700, 680);
    Canvas green = BlockArt::Block(BlockColor::Green, 120, false),
           red = BlockArt::Block(BlockColor::Red, 120, false);
    PlaceBlock(c, green, 160, 790, 0.8f, -12);
    PlaceBlock(c, red, 560, 780, 0.8f, 14);
    PlaceBlock(c, BlockArt::StarBlock(120, false), 360, 250, 0.85f, 8);
    return c;
}

Canvas Picture2() {
    Canvas c(kW, kH);
    Backdrop(c, Color::Rgb(60, 170, 250), Color::Rgb(24, 70, 170), 21);
    Random rnd(22);
    std::vector<Canvas> blocks;
    for (BlockColor col : kColors) blocks.push_back(BlockArt::Block(col, 140, false));
    for (int i = 0; i < 16; ++i) {
        // Four columns 190 apart, with odd rows moved left by 90 so blocks do not stack in
        // straight lines. For i = 5 (column 1, row 1) the point before the random shift is (170,
        // 330).
        float x = 70 + (i % 4) * 190 + rnd.Range(-40.0f, 40.0f) - ((i / 4) % 2) * 90;
        float y = 120 + (i / 4) * 210 + rnd.Range(-40.0f, 40.0f);
        float scale = rnd.Range(0.6f, 1.0f);
        // Motion streaks above each falling block.
        for (int k = 0; k < 3; ++k)
            c.Fill(Shape::Capsule(x - 30 + k * 30, y - 150 * scale, x - 30 + k * 30, y - 80 * scale, 3),
                   Color::White(0.18f));
        // Placed after its streaks, so the block covers any part of them that it touches.
        PlaceBlock(c, blocks[size_t(rnd.Range(0, 3))], x, y, scale, rnd.Range(-25.0f, 25.0f));
    }
    return c;
}

Canvas Picture3() {
    Canvas c(kW, kH);
    Backdrop(c, Color::Rgb(255, 130, 120), Color::Rgb(150, 40, 100), 31);
    // A corner of the board with linked groups and a big block.
    float x0 = 80, y0 = 250, cell = 112;
    // The panel centre is y = 250 + 3 * 112 = 586. Shadow, white frame and dark inside follow in
    // that order; the inside is 12 smaller in each half size, which leaves the frame showing.
    c.FillSoft(Shape::RoundRect(360, 250 + cell * 3, 300, 360, 40).Translated(0, 12),
               Solid(Color::Black(0.25f)), 12);
    c.Fill(Shape::RoundRect(360, 250 + cell * 3, 300, 360, 40), Color::White());
    c.Fill(Shape::RoundRect(360, 250 + cell * 3, 288, 348, 32), Color::Rgb(36, 40, 90, 0.95f));
    // Values 1 to 3 are an index into kColors plus one. The 0 cells, rows 2 and 3 in columns 3 and
    // 4, stay empty for the big block drawn below, so the two must be moved together.
    const int grid[6][5] = {{1, 1, 3, 2, 2}, {1, 1, 3, 2, 3}, {2, 3, 3, 0, 0},
                            {2, 2, 1, 0, 0}, {3, 2, 1, 1, 3}, {3, 3, 2, 1, 1}};
    std::vector<Canvas> blocks;
    for (BlockColor col : kColors) blocks.push_back(BlockArt::Block(col, int(cell), false));
    for (int r = 0; r < 6; ++r)
        for (int q = 0; q < 5; ++q)
            if (grid[r][q] > 0)
                c.DrawTransformed(blocks[size_t(grid[r][q] - 1)], x0 + q * cell + cell / 2 + 4, y0 + r * cell,
                                  1.0f, 0);
    // Two cells wide and centred on the empty 2 by 2 area: x = 80 + 336 + 4 + 56 + 56 = 532 and y
    // = 250 + 224 + 56 = 530, midway between the centres of the cells it replaces.
    Canvas big = BlockArt::Block(BlockColor::Blue, int(cell * 2), true);
    c.DrawTransformed(big, x0 + 3 * cell + 4 + cell / 2 + cell / 2, y0 + 2 * cell + cell / 2, 1.0f, 0);
    Sparkles(c, 32, 8, 60, 150, 660, 1000);
    return c;
}

Canvas Picture4() {
    Canvas c(kW, kH);
    Backdrop(c, Color::Rgb(255, 180, 70), Color::Rgb(200, 70, 60), 41, 0.1f);
    Random rnd(42);
    // The warm glow is laid down before the star so that it shines out from behind it.
    c.FillSoft(Shape::Circle(360, 470, 170), Solid(Color::Rgb(255, 250, 200, 0.6f)), 90);
    Canvas star = BlockArt::StarBlock(280, true);
    PlaceBlock(c, star, 360, 470, 1.0f, -6);
    Canvas small = BlockArt::StarBlock(120, false);
    // Each entry is x, y and tilt in degrees.
    const float pos[][3] = {{120, 230, -15}, {610, 260, 12}, {110, 720, 10}, {620, 740, -12}, {360, 860, 4}};
    for (const auto& p : pos) PlaceBlock(c, small, p[0], p[1], 0.8f, p[2]);
    Sparkles(c, 43, 14, 40, 120, 680, 980);
    Confetti(c, 44, 40, 1000);
    return c;
}

Canvas Picture5() {
    Canvas c(kW, kH);
    Backdrop(c, Color::Rgb(255, 120, 170), Color::Rgb(140, 40, 130), 51);
    Canvas red = BlockArt::Block(BlockColor::Red, 260, true);
    PlaceBlock(c, red, 360, 660, 1.0f, 0);
    Canvas heart = BlockArt::Heart(96, true);
    Random rnd(52);
    for (int i = 0; i < 7; ++i) {
        // t runs from 0 to 1 along a curved trail of hearts that rises and shrinks. The first is
        // at (250, 520) with scale 1.1, the fourth swings right to about (580, 280) at 0.85, and
        // the last is near (479, 158) at 0.6.
        float t = i / 6.0f;
        float x = 360 + std::sin(t * 3.1f) * 220 - 110 + t * 220;
        float y = 520 - t * 360 - std::sin(t * 3.1f) * 60;
        // Drawn after the red block, so hearts that overlap it appear in front.
        c.DrawTransformed(heart, x, y, 0.6f + 0.5f * (1 - t), rnd.Range(-20.0f, 20.0f));
    }
    // Small hearts sitting on the block.
    for (int i = 0; i < 3; ++i) c.DrawTransformed(heart, 300.0f + i * 60, 780, 0.45f, 0);
    Canvas green = BlockArt::Block(BlockColor::Green, 120, false),
           blue = BlockArt::Block(BlockColor::Blue, 120, false);
    PlaceBlock(c, green, 130, 880, 0.9f, -10);
    PlaceBlock(c, blue, 590, 890, 0.9f, 12);
    Sparkles(c, 53, 8, 60, 120, 660, 900);
    return c;
}

Canvas Picture6() {
    Canvas c(kW, kH);
    Backdrop(c, Color::Rgb(120, 214, 255), Color::Rgb(30, 90, 180), 61);
    Random rnd(62);
    // Snowflakes.
    for (int i = 0; i < 40; ++i) {
        float x = rnd.Range(0.0f, float(kW)), y = rnd.Range(0.0f, kH * 0.8f), r = rnd.Range(3.0f, 8.0f);
        c.Fill(Shape::Circle(x, y, r), Color::White(rnd.Range(0.4f, 0.85f)));
    }
    const float pos[][4] = {{190, 420, -8, 0}, {530, 420, 8, 1}, {360, 640, 0, 2}};
    for (int i = 0; i < 3; ++i) {
        float x = pos[i][0], y = pos[i][1], rot = pos[i][2];
        Canvas block = BlockArt::Block(kColors[i], 220, false);
        // The ice uses the block's size, position and tilt, so it fits over it; the third block
        // gets a different ice flag from the first two.
        Canvas ice = BlockArt::Ice(220, i == 2);
        PlaceBlock(c, block, x, y, 1.0f, rot);
        c.DrawTransformed(ice, x, y, 1.0f, rot);
    }
    Canvas hammer = Icons::Mask("hammer", 240);
    // A copy of the hammer enlarged by 1.1 about the middle of a 280 canvas, with room left for
    // the extra size. It serves twice: as the layer beneath and as the shape of the white rim.
    Canvas ring(280, 280);
    ring.DrawTransformed(hammer, 140, 140, 1.1f, 0);
    c.DrawTransformed(ring, 520, 760, 1.0f, -10);
    Canvas fill(280, 280);
    // The offset of 20 is (280 - 240) / 2, which centres the smaller hammer in the enlarged one
    // and leaves a rim around it.
    fill.DrawSilhouette(hammer, 20, 20, Color::Rgb(255, 150, 40));
    Canvas white(280, 280);
    white.DrawSilhouette(ring, 0, 0, Color::White());
    white.Draw(fill, 0, 0);
    // Same place and tilt as the first copy but 8 higher, so that copy shows below as depth.
    c.DrawTransformed(white, 520, 752, 1.0f, -10);
    Sparkles(c, 63, 6, 300, 560, 720, 900);
    return c;
}

Canvas Picture7() {
    Canvas c(kW, kH);
    Backdrop(c, Color::Rgb(90, 210, 150), Color::Rgb(20, 100, 120), 71);
    Canvas g = BlockArt::Block(BlockColor::Green, 230, true),
           b = BlockArt::Block(BlockColor::Blue, 200, true), r = BlockArt::Block(BlockColor::Red, 200, true);
    PlaceBlock(c, b, 170, 700, 1.0f, -8);
    PlaceBlock(c, r, 550, 700, 1.0f, 8);
    // Drawn after the blue and red blocks so that it overlaps their inner corners and the three
    // read as a pile.
    PlaceBlock(c, g, 360, 560, 1.0f, 0);
    PlaceBlock(c, BlockArt::StarBlock(130, false), 360, 300, 1.0f, 10);
    Sparkles(c, 72, 10, 60, 160, 660, 900);
    Confetti(c, 73, 60, 1000);
    return c;
}

}  // namespace

// Indices 1 to 6 pick their own picture and any other value gives the seventh, so a caller never
// gets an empty canvas for a bad index.
Canvas TextureArt::LoadingPicture(int index) {
    switch (index) {
        case 1:
            return Picture1();
        case 2:
            return Picture2();
        case 3:
            return Picture3();
        case 4:
            return Picture4();
        case 5:
            return Picture5();
        case 6:
            return Picture6();
        default:
            return Picture7();
    }
}

Canvas TextureArt::GameBackground() {
    Canvas c(kW, kH);
    c.Fill(Shape::RectXYWH(0, 0, kW, kH),
           VerticalGradient(0, Color::Rgb(108, 84, 226), kH, Color::Rgb(44, 30, 124)));
    c.FillSoft(Shape::Circle(360, 200, 240), Solid(Color::White(0.10f)), 260);
    // A faint wallpaper of the three emblems.
    for (int row = 0; row < 17; ++row) {
        for (int col = 0; col < 8; ++col) {
            // Odd rows move right by 48, half the column step of 96, to stagger the pattern. Row 0
            // starts at x = 24 and row 1 at x = 72.
            float x = col * 96.0f + (row % 2) * 48 + 24, y = row * 80.0f + 30;
            // Using row + col makes the colours run in diagonals, so neighbours in a row or column
            // differ.
            c.Fill(BlockArt::Emblem(kColors[(row + col) % 3], x, y, 14).Outline(3), Color::White(0.05f));
        }
    }
    return c;
}

Canvas TextureArt::TitleBackground() {
    Canvas c(kW, kH);
    Backdrop(c, Color::Rgb(120, 90, 240), Color::Rgb(48, 26, 140), 81, 0.08f);
    // Bigger and nearly opaque here, unlike the faint blocks behind Picture1, because they are the
    // main content of this background.
    FloatingBlocks(c, 82, 12, 0.5f, 0.9f, 0.9f);
    Confetti(c, 83, 50, kH * 0.7f);
    return c;
}

// Builds each letter as its own small canvas, measures the whole word, then places the letters
// side by side with their own lift and tilt. Measuring has to finish first because the scale
// depends on the total width.
Canvas TextureArt::Logo() {
    const char* letters[] = {"Q", "U", "A", "D", "R", "O", "P"};
    const Color tops[] = {Color::Rgb(120, 200, 255), Color::Rgb(150, 240, 120), Color::Rgb(255, 150, 140),
                          Color::Rgb(255, 236, 120)};
    const Color bottoms[] = {Color::Rgb(30, 120, 250), Color::Rgb(40, 180, 60), Color::Rgb(240, 50, 70),
                             Color::Rgb(255, 160, 20)};
    const float rots[] = {-6, 4, -3, 5, -5, 3, -4};
    const float lifts[] = {0, -10, 4, -8, 2, -12, 0};
    Canvas c(680, 280);
    TextPainter& tp = TextPainter::Instance();
    std::vector<Canvas> glyphs;
    std::vector<float> advances;
    float total = 0;
    for (int i = 0; i < 7; ++i) {
        Canvas body = tp.Render(letters[i], 112);
        Canvas ring = tp.Render(letters[i], 112, 9);
        // Without a usable font every letter is skipped, and the logo is left with just the
        // sparkles.
        if (body.empty()) continue;
        // The margin is 2 on the left, right and top, and 14 below to hold the thickness drawn
        // next.
        Canvas letter(ring.width() + 4, ring.height() + 16);
        // Copies of the ring moved down by 10 to 1 merge into a solid dark side, and the white
        // copy at offset 0 covers their upper part.
        for (int d = 10; d >= 1; --d) letter.DrawSilhouette(ring, 2, 2 + d, Color::Rgb(44, 20, 100));
        letter.DrawSilhouette(ring, 2, 2, Color::White());
        // The 2 is the margin and the 9 is the outline width passed to Render above; change them
        // together or the letter slips out of its ring.
        int ox = 2 + 9, oy = 2 + 9;
        Color top = tops[i % 4], bottom = bottoms[i % 4];
        for (int y = 0; y < body.height(); ++y) {
            float t = float(y) / body.height();
            // The blend runs from t = 0.2 (top colour) to t = 0.85 (bottom colour), so t = 0.525
            // is an even mix.
            Color col = Mix(top, bottom, (t - 0.2f) / 0.65f);
            // Gloss band on the upper part of the letter.
            if (t > 0.22f && t < 0.45f) col = col.Lighter(0.22f);
            for (int xx = 0; xx < body.width(); ++xx) {
                float a = body.At(xx, y).a;
                // The mask's alpha is used as coverage, which keeps the letter edges smooth.
                if (a > 0) letter.Blend(ox + xx, oy + y, col, a);
            }
        }
        // The step is smaller than the ring so neighbouring outlines overlap: a ring 100 wide
        // advances by 82.
        float w = ring.width() * 0.86f - 4;
        total += w;
        // Pushed together with the glyph, so both lists keep matching indices even when a letter
        // was skipped.
        advances.push_back(w);
        glyphs.push_back(std::move(letter));
    }
    // Shrinks a word wider than 630 but never enlarges one: a total of 700 gives 0.9. The lower
    // bound of 1 avoids dividing by zero when there are no glyphs.
    float scale = std::min(1.0f, 630.0f / std::max(1.0f, total));
    // 340 is half the canvas width; a total of 700 at 0.9 starts at x = 25 and ends at 655.
    float x = 340 - total * scale / 2;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        float w = advances[i] * scale;
        // Drawn about its centre, so x is moved by half the step before and a full step after.
        c.DrawTransformed(glyphs[i], x + w / 2, 146 + lifts[i] * scale, scale, rots[i]);
        x += w;
    }
    Sparkles(c, 91, 4, 30, 30, 650, 90);
    return c;
}

Canvas TextureArt::DefaultFriend() {
    Canvas c(128, 128);
    c.Fill(Shape::Circle(64, 64, 62),
           VerticalGradient(0, Color::Rgb(200, 220, 255), 128, Color::Rgb(150, 170, 240)));
    Canvas face = BlockArt::Block(BlockColor::Blue, 96, false);
    // Replace the emblem by a friendly face.
    face.Fill(Shape::RoundRect(48, 44, 30, 28, 14),
              VerticalGradient(16, Color::Rgb(110, 190, 255), 72, Color::Rgb(40, 136, 255)));
    face.Fill(Shape::Circle(36, 42, 7), Color::White());
    face.Fill(Shape::Circle(60, 42, 7), Color::White());
    // The pupils sit 1 right and 1 down from the eye centres, which gives the face a slight
    // sideways look.
    face.Fill(Shape::Circle(37, 43, 3.5f), Color::Rgb(20, 30, 60));
    face.Fill(Shape::Circle(61, 43, 3.5f), Color::Rgb(20, 30, 60));
    face.Fill(Shape::Arc(48, 52, 11, 3.5f, 30, 150), Color::Rgb(20, 30, 60));
    c.DrawTransformed(face, 64, 66, 1.0f, 0);
    // The rim comes last so that the block cannot cover it.
    c.Fill(Shape::Circle(64, 64, 62).Outline(3), Color::White());
    return c;
}

Canvas TextureArt::AppIcon(int size) {
    // Drawn at 256 and scaled, so every size shows the same picture.
    constexpr int kBig = 256;
    Canvas big(kBig, kBig);
    big.Fill(Shape::RoundRect(128, 128, 120, 120, 44),
             VerticalGradient(8, Color::Rgb(70, 60, 170), 248, Color::Rgb(30, 22, 90)));
    const BlockColor cells[4] = {BlockColor::Blue, BlockColor::Green, BlockColor::Red, BlockColor::Blue};
    // The centres are 78 and 178 on both axes, even around the icon's middle at 128. Blue is used
    // twice, in opposite corners.
    for (int i = 0; i < 4; ++i) {
        Canvas block = BlockArt::Block(cells[i], 100, false);
        big.DrawTransformed(block, 78.0f + (i % 2) * 100.0f, 78.0f + (i / 2) * 100.0f, 1.0f, 0);
    }
    big.Fill(Shape::RoundRect(128, 128, 120, 120, 44).Outline(6), Color::White(0.85f));
    // At full size the picture is returned as drawn, with no resampling.
    if (size == kBig) return big;
    Canvas c(size, size);
    // A size of 64 gives scale 0.25 with the centre at (32, 32).
    c.DrawTransformed(big, size / 2.0f, size / 2.0f, float(size) / kBig, 0);
    return c;
}

// Writes the assets in turn and returns false if any of them could not be saved; one failure does
// not stop the rest.
bool TextureArt::WriteAll(const std::string& assetsRoot, const std::string& sheetsDir) {
    namespace fs = std::filesystem;
    bool ok = true;
    auto save = [&](const Canvas& c, const std::string& folder, const std::string& name) {
        // A folder error is not reported here, since SavePng then fails and marks the run as
        // failed.
        std::error_code ec;
        fs::create_directories(fs::path(assetsRoot) / folder, ec);
        std::string path = (fs::path(assetsRoot) / folder / (name + ".png")).string();
        bool saved = c.SavePng(path);
        if (saved) std::printf("texture %s%s: %dx%d\n", folder.c_str(), name.c_str(), c.width(), c.height());
        // Once false, ok stays false, whatever later saves return.
        ok = saved && ok;
    };
    // Seven quarter size pictures with 6 gaps of 8: 1260 + 48 = 1308 wide and 320 high.
    Canvas sheet(kW * 7 / 4 + 8 * 6, kH / 4);
    for (int i = 1; i <= 7; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "l-%02d", i);
        Canvas pic = LoadingPicture(i);
        save(pic, "LoadingImg/", name);
        // The centre is half a thumbnail past its left edge: 90 for the first picture, 278 for the
        // second.
        sheet.DrawTransformed(pic, (i - 1) * (kW / 4.0f + 8) + kW / 8.0f, kH / 8.0f, 0.25f, 0);
    }
    save(GameBackground(), "InGame/", "Game_Background");
    save(TitleBackground(), "Common/", "Title_Background");
    save(Logo(), "Common/", "Title_Logo");
    save(DefaultFriend(), "Common/", "default_friend");
    Canvas back(8, 8);
    back.Fill(Shape::RectXYWH(0, 0, 8, 8), Color::Rgb(24, 16, 60));
    save(back, "Common/", "LetterBox_Back");
    Canvas bar(4, 4);
    bar.Fill(Shape::RectXYWH(0, 0, 4, 4), Color::Rgb(14, 10, 36));
    save(bar, "Common/", "LetterBox_Bar");
    for (int size : kIconSizes) save(AppIcon(size), "Icon/", "quadrop_" + std::to_string(size));
    // An empty sheetsDir means no contact sheet is written.
    if (!sheetsDir.empty()) sheet.SavePng(sheetsDir + "/LoadingImg.png");
    return ok;
}

}  // namespace assetgen
