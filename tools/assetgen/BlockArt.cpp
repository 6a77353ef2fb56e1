/*
 * Draws the block, star, heart, ice, link and glow sprites from geometric shapes, and builds the
 * board pieces directly in FillAtlas. Each drawing method paints back to front on its own canvas,
 * so the order of the fills decides what covers what. Blocks and stars share DrawTile for their
 * body and add their own emblem; BreakIcon layers finished drawings. FillAtlas fixes the sizes,
 * sprite names and nine-slice borders, and hands the results to the AtlasBuilder.
 */
#include "tools/assetgen/BlockArt.h"

#include <cmath>
#include <string>

namespace assetgen {
namespace {

// Gradient through three colours: top, middle (at `mid` of the way) and bottom.
Paint ThreeStop(float y0, float y1, Color top, Color middle, Color bottom, float mid = 0.55f) {
    // Captures by value, so the paint stays valid after this call returns. y0 and y1 must differ
    // and mid must lie strictly between 0 and 1, or a division by zero follows. With y0 = 4.2, y1
    // = 71 and mid = 0.5 the middle colour falls at y = 37.6.
    return [=](float, float y) {
        float t = (y - y0) / (y1 - y0);
        if (t < mid) return Mix(top, middle, t / mid);
        return Mix(middle, bottom, (t - mid) / (1 - mid));
    };
}

// Four-point twinkle.
Shape Sparkle(float cx, float cy, float r) {
    // The inner radius of 0.28 r keeps the arms thin: r = 9 gives about 2.5 px at the waist.
    return Shape::Star(cx, cy, r, r * 0.28f, 4, -90);
}

}  // namespace

BlockPalette BlockPalette::For(BlockColor c) {
    switch (c) {
        case BlockColor::Blue:
            return {Color::Rgb(38, 134, 255), Color::Rgb(120, 196, 255), Color::Rgb(22, 78, 186),
                    Color::Rgb(12, 48, 128)};
        case BlockColor::Green:
            return {Color::Rgb(46, 196, 70), Color::Rgb(150, 238, 112), Color::Rgb(22, 126, 46),
                    Color::Rgb(12, 84, 30)};
        case BlockColor::Red:
        // Sharing Red's case means a value outside the three colours still gets a complete
        // palette; Emblem falls back the same way, so colour and shape agree.
        default:
            return {Color::Rgb(246, 64, 78), Color::Rgb(255, 148, 140), Color::Rgb(170, 28, 50),
                    Color::Rgb(116, 14, 34)};
    }
}

BlockPalette BlockPalette::Star() {
    return {Color::Rgb(255, 184, 28), Color::Rgb(255, 238, 130), Color::Rgb(214, 116, 8),
            Color::Rgb(150, 72, 0)};
}

// Each colour has its own outline (circle, triangle, four-sided polygon), so blocks can be told
// apart without relying on hue. All sizes derive from r, which lets Block call this again with a
// smaller r for the inner shape.
Shape BlockArt::Emblem(BlockColor color, float cx, float cy, float r) {
    switch (color) {
        case BlockColor::Blue:
            return Shape::Circle(cx, cy, r * 0.96f);
        case BlockColor::Green:
            // A triangle's centre is not the midpoint of its height, so it is shifted by 0.16 r to
            // look centred. Block's inner emblem compensates for this shift.
            return Shape::RegularPolygon(cx, cy + r * 0.16f, r * 0.9f, 3, -90).Offset(r * 0.17f);
        case BlockColor::Red:
        default:
            return Shape::RegularPolygon(cx, cy, r * 0.92f, 4, -90).Offset(r * 0.12f);
    }
}

namespace {

// The tile every block shares: dark bevel, lit face, glossy top, outline.
void DrawTile(Canvas& c, const BlockPalette& p, int size, bool big) {
    float s = float(size);
    // k converts design pixels to real ones. Small tiles are designed at 80 px and big ones at
    // 160, so k is 1 at both sizes and a 64 px small tile gets 0.8. Block and StarBlock compute
    // the same k and must stay in step with it.
    float k = big ? s / 160.0f : s / 80.0f;
    float m = 3 * k, radius = (big ? 26 : 17) * k, bevel = (big ? 9 : 6) * k;
    float half = s / 2;
    Shape outer = Shape::RoundRect(half, half, half - m, half - m, radius);
    c.Fill(outer, VerticalGradient(m, p.dark.Lighter(0.08f), s - m, p.dark.Darker(0.18f)));
    // The face stops well short of the outer shape at the bottom, which leaves the dark lip. For a
    // small 80 px tile the outer shape spans 3 to 77 and the face 4.2 to 71: 6 px of dark show
    // below, only 1.2 above.
    float faceTop = m + 1.2f * k, faceBottom = s - m - bevel;
    Shape face = Shape::RoundRect(half, (faceTop + faceBottom) / 2, half - m - 1.2f * k,
                                  (faceBottom - faceTop) / 2, radius - 1.2f * k);
    c.Fill(face, ThreeStop(faceTop, faceBottom, p.light, p.base, p.base.Darker(0.06f), 0.5f));
    // Soft inner glow towards the centre keeps the face from looking flat.
    c.FillSoft(Shape::Circle(half, half * 0.9f, half * 0.45f), Solid(Color::White(0.10f)), half * 0.35f);
    // Glossy upper half.
    Shape gloss =
        face.Offset(-4.5f * k).Intersect(Shape::RectXYWH(0, 0, s, faceTop + (faceBottom - faceTop) * 0.46f));
    // The gradient ends at the same height as the clip rectangle, 46% down the face, so the gloss
    // is at its faintest where it is cut off.
    c.Fill(gloss, VerticalGradient(faceTop, Color::White(0.42f), faceTop + (faceBottom - faceTop) * 0.46f,
                                   Color::White(0.06f)));
    // Bright rim along the top of the face.
    c.Fill(face.Offset(-1.4f * k).Outline(1.6f * k),
           VerticalGradient(faceTop, Color::White(0.75f), faceTop + (faceBottom - faceTop) * 0.6f,
                            Color::White(0.0f)));
    // Drawn last so the outline lies over the edges of every layer beneath it.
    c.Fill(outer.Outline(2.0f * k), p.outline.WithAlpha(0.85f));
}

void DrawEmblem(Canvas& c, const BlockPalette& p, const Shape& emblem, const Shape& inner, float k, float top,
                float bottom) {
    // The shadow is the emblem itself moved down, so it must come first; only the strip the emblem
    // leaves uncovered stays visible.
    c.Fill(emblem.Translated(0, 2.6f * k), p.dark.Darker(0.25f).WithAlpha(0.55f));
    // Near-white emblem with a tinted inner shape on top, so it stands out against a face of the
    // same hue. The callers' top and bottom set where the gradients start and end.
    c.Fill(emblem, VerticalGradient(top, Color::White(), bottom, p.light.Lighter(0.55f)));
    c.Fill(inner, VerticalGradient(top, p.base.Lighter(0.15f), bottom, p.base.Lighter(0.45f)));
    c.Fill(inner.Outline(1.2f * k), p.dark.WithAlpha(0.25f));
}

}  // namespace

Canvas BlockArt::Block(BlockColor color, int size, bool big) {
    Canvas c(size, size);
    BlockPalette p = BlockPalette::For(color);
    DrawTile(c, p, size, big);
    float s = float(size);
    float k = big ? s / 160.0f : s / 80.0f;
    // Raised because the bottom bevel pushes the face upwards: on a small 80 px tile the face is
    // centred at y = 37.6 and this gives 37.5.
    float cx = s / 2, cy = s / 2 - 2.5f * k;
    float r = (big ? 34 : 18) * k;
    if (big) {
        // A halo ring and corner studs mark the merged block.
        c.Fill(Shape::Circle(cx, cy, r + 14 * k).Outline(4 * k), Color::White(0.35f));
        float inset = 22 * k;
        for (int i = 0; i < 4; ++i) {
            // Bit tricks pick the corner: i % 2 selects right, i / 2 selects bottom, so 0 to 3 run
            // top left, top right, bottom left, bottom right. Bottom studs sit 6k higher to clear
            // the bevel, at y = 132 against 22 for the top ones in a 160 px block.
            float x = (i % 2) ? s - inset : inset, y = (i / 2) ? s - inset - 6 * k : inset;
            c.Fill(Shape::Circle(x, y + 1.5f * k, 5 * k), p.dark.WithAlpha(0.5f));
            c.Fill(Shape::Circle(x, y, 5 * k),
                   VerticalGradient(y - 5 * k, Color::White(0.95f), y + 5 * k, p.light));
        }
    }
    Shape emblem = Emblem(color, cx, cy, r);
    // Emblem shifts a triangle by 0.16 of the radius it is given, so at half size it would move
    // only half as far. The extra 0.08 r makes up the difference: with r = 18 both triangles are
    // centred 2.88 px below cy.
    Shape inner = Emblem(color, cx, cy + (color == BlockColor::Green ? r * 0.08f : 0), r * 0.5f);
    DrawEmblem(c, p, emblem, inner, k, cy - r, cy + r);
    // Comes after the emblem so the sparkles are never covered by it.
    if (big) {
        c.Fill(Sparkle(s * 0.24f, s * 0.22f, 9 * k), Color::White(0.9f));
        c.Fill(Sparkle(s * 0.78f, s * 0.7f, 6 * k), Color::White(0.7f));
    }
    return c;
}

Canvas BlockArt::StarBlock(int size, bool big) {
    Canvas c(size, size);
    BlockPalette p = BlockPalette::Star();
    DrawTile(c, p, size, big);
    float s = float(size);
    float k = big ? s / 160.0f : s / 80.0f;
    float cx = s / 2, cy = s / 2 - 2 * k;
    float r = (big ? 44 : 21) * k;
    if (big) {
        // Rays behind the star.
        for (int i = 0; i < 12; ++i) {
            // Twelve rays 30 degrees apart. On a 160 px tile they run from 39.6 to 63.8 px off the
            // centre, which keeps them inside the face, and the star drawn afterwards lies over
            // them.
            float a = i * 30.0f * 3.14159265f / 180.0f;
            c.Fill(Shape::Capsule(cx + std::cos(a) * r * 0.9f, cy + std::sin(a) * r * 0.9f,
                                  cx + std::cos(a) * r * 1.45f, cy + std::sin(a) * r * 1.45f, 2.5f * k),
                   Color::White(0.45f));
        }
    }
    // The star is enlarged by 1.5k after its radii are set, so its body is slightly bigger than r;
    // the gradients below still use the plain r.
    Shape star = Shape::Star(cx, cy, r, r * 0.48f, 5).Offset(1.5f * k);
    Shape inner = Shape::Star(cx, cy + 1 * k, r * 0.55f, r * 0.26f, 5);
    c.Fill(star.Translated(0, 2.6f * k), p.outline.WithAlpha(0.55f));
    c.Fill(star, VerticalGradient(cy - r, Color::White(), cy + r, Color::Rgb(255, 246, 200)));
    c.Fill(star.Outline(1.4f * k), p.dark.WithAlpha(0.6f));
    c.Fill(inner, VerticalGradient(cy - r * 0.5f, Color::Rgb(255, 214, 60), cy + r * 0.5f,
                                   Color::Rgb(255, 160, 20)));
    c.Fill(Sparkle(s * 0.2f, s * 0.2f, (big ? 10 : 6) * k), Color::White(0.95f));
    c.Fill(Sparkle(s * 0.8f, s * 0.74f, (big ? 7 : 4) * k), Color::White(0.8f));
    return c;
}

Canvas BlockArt::Heart(int size, bool lit) {
    Canvas c(size, size);
    float s = float(size), cx = s / 2, cy = s / 2;
    Shape heart = Shape::Heart(cx, cy, s * 0.78f);
    // The shadow and the rim are the same heart grown by 6% of the size, about 1.7 px at 28. The
    // coloured heart drawn over them at its original size leaves that border showing.
    c.Fill(heart.Offset(s * 0.06f).Translated(0, s * 0.04f), Color::Black(0.3f));
    c.Fill(heart.Offset(s * 0.06f), lit ? Color::White() : Color::Rgb(235, 235, 240, 0.85f));
    // Both states share one geometry and differ only in colours, so swapping heart_on for
    // heart_off does not move the outline.
    if (lit)
        c.Fill(heart, VerticalGradient(cy - s * 0.35f, Color::Rgb(255, 96, 120), cy + s * 0.35f,
                                       Color::Rgb(214, 16, 58)));
    else
        c.Fill(heart, VerticalGradient(cy - s * 0.35f, Color::Rgb(172, 172, 184), cy + s * 0.35f,
                                       Color::Rgb(120, 120, 134)));
    // The rotation pivot repeats the ellipse's own centre, so the glint tilts in place; change
    // both together when moving it.
    c.Fill(Shape::Ellipse(cx - s * 0.17f, cy - s * 0.15f, s * 0.1f, s * 0.07f)
               .Rotated(-35, cx - s * 0.17f, cy - s * 0.15f),
           Color::White(lit ? 0.85f : 0.6f));
    return c;
}

Canvas BlockArt::Ice(int size, bool cracked) {
    Canvas c(size, size);
    float s = float(size);
    // Always relative to 80 px, with no separate big design: a 160 px ice sheet has k = 2, so
    // margin 6 and corner radius 34. At 80 px the outline equals that of the small block tile.
    float k = s / 80.0f;
    float m = 3 * k, half = s / 2;
    Shape outer = Shape::RoundRect(half, half, half - m, half - m, 17 * k);
    // Partly transparent on purpose, so a block drawn underneath stays visible through the ice.
    c.Fill(outer,
           VerticalGradient(m, Color::Rgb(214, 246, 255, 0.62f), s - m, Color::Rgb(140, 206, 250, 0.55f)));
    // Frosted rim, brighter at the top.
    c.FillSoft(outer.Outline(5 * k), VerticalGradient(m, Color::White(0.9f), s, Color::White(0.55f)),
               1.5f * k);
    c.Fill(outer.Outline(1.6f * k), Color::Rgb(90, 170, 230, 0.9f));
    // Diagonal glints.
    Shape inside = outer.Offset(-5 * k);
    // Clipped to the outline shrunk by 5k, which keeps the glints off the frosted rim.
    c.Fill(Shape::Capsule(s * 0.22f, s * 0.5f, s * 0.5f, s * 0.22f, 4 * k).Intersect(inside),
           Color::White(0.55f));
    c.Fill(Shape::Capsule(s * 0.34f, s * 0.66f, s * 0.66f, s * 0.34f, 2 * k).Intersect(inside),
           Color::White(0.4f));
    c.Fill(Shape::Star(s * 0.74f, s * 0.26f, 6 * k, 1.6f * k, 4), Color::White(0.95f));
    // Frost specks in the corners.
    c.Fill(Shape::Circle(s * 0.2f, s * 0.8f, 2.2f * k), Color::White(0.8f));
    c.Fill(Shape::Circle(s * 0.28f, s * 0.84f, 1.4f * k), Color::White(0.7f));
    c.Fill(Shape::Circle(s * 0.82f, s * 0.76f, 1.8f * k), Color::White(0.7f));
    if (cracked) {
        struct Seg {
            float ax, ay, bx, by;
        };
        // Endpoints as fractions of the size. Four arms leave the hub at (0.5, 0.46), and the
        // others continue from the end of an arm, so a joint's coordinates must be changed in
        // every segment that uses it.
        const Seg segs[] = {
            {0.5f, 0.46f, 0.3f, 0.3f},   {0.3f, 0.3f, 0.14f, 0.24f},  {0.3f, 0.3f, 0.26f, 0.1f},
            {0.5f, 0.46f, 0.74f, 0.4f},  {0.74f, 0.4f, 0.9f, 0.5f},   {0.74f, 0.4f, 0.8f, 0.2f},
            {0.5f, 0.46f, 0.56f, 0.72f}, {0.56f, 0.72f, 0.44f, 0.9f}, {0.56f, 0.72f, 0.78f, 0.86f},
            {0.5f, 0.46f, 0.24f, 0.62f}, {0.24f, 0.62f, 0.1f, 0.6f}};
        // All dark strokes go down before any white one. They are wider and sit k lower, giving
        // each crack a shaded edge; a single loop would let a later dark stroke cross an earlier
        // white line at the joints.
        for (const Seg& g : segs)
            c.Fill(Shape::Capsule(g.ax * s, g.ay * s + k, g.bx * s, g.by * s + k, 1.3f * k).Intersect(outer),
                   Color::Rgb(40, 110, 180, 0.55f));
        for (const Seg& g : segs)
            c.Fill(Shape::Capsule(g.ax * s, g.ay * s, g.bx * s, g.by * s, 1.0f * k).Intersect(outer),
                   Color::White(0.95f));
    }
    return c;
}

Canvas BlockArt::IceShine(int size) {
    Canvas c(size, size);
    float s = float(size), k = s / 80.0f, half = s / 2;
    // The same outline as Ice for equal size, so the shine lines up when laid over it.
    Shape outer = Shape::RoundRect(half, half, half - 3 * k, half - 3 * k, 17 * k);
    c.FillSoft(Shape::Capsule(s * 0.05f, s * 0.75f, s * 0.75f, s * 0.05f, 7 * k).Intersect(outer),
               Solid(Color::White(0.75f)), 4 * k);
    // Parallel to the first streak but thinner and fainter. At 80 px it runs from (32, 76) to (76,
    // 32), the first from (4, 60) to (60, 4).
    c.FillSoft(Shape::Capsule(s * 0.4f, s * 0.95f, s * 0.95f, s * 0.4f, 3 * k).Intersect(outer),
               Solid(Color::White(0.5f)), 2 * k);
    return c;
}

Canvas BlockArt::Link(int length, int thickness, bool horizontal) {
    int w = horizontal ? length : thickness, h = horizontal ? thickness : length;
    Canvas c(w, h);
    // The 1.5 px margin is taken off the radius and added back at the ends, so the caps stop 1.5
    // px from the canvas edge. A 34 by 20 link has r = 8.5 and end points at 10 and 24, covering
    // 1.5 to 32.5. length should be at least thickness, or the end points swap sides.
    float t = float(thickness), r = t / 2 - 1.5f;
    float ax = horizontal ? r + 1.5f : w / 2.0f, ay = horizontal ? h / 2.0f : r + 1.5f;
    float bx = horizontal ? w - r - 1.5f : w / 2.0f, by = horizontal ? h / 2.0f : h - r - 1.5f;
    Shape bar = Shape::Capsule(ax, ay, bx, by, r);
    c.Fill(bar, Color::Rgb(70, 70, 70, 0.9f));
    // Only the radius shrinks, which leaves an even 2.2 px dark rim all round.
    Shape core = Shape::Capsule(ax, ay, bx, by, r - 2.2f);
    // Shading runs across the bar, not along it: white on top for horizontal links, white on the
    // left for vertical ones. The streak sits on that same side.
    c.Fill(core, horizontal ? VerticalGradient(0, Color::White(), float(h), Color::Rgb(215, 215, 215))
                            : LinearGradient(0, 0, Color::White(), float(w), 0, Color::Rgb(215, 215, 215)));
    // Highlight streak, stays white-ish once tinted because it is drawn pale.
    Shape streak = horizontal ? Shape::Capsule(ax + 2, ay - r * 0.35f, bx - 2, ay - r * 0.35f, r * 0.22f)
                              : Shape::Capsule(ax - r * 0.35f, ay + 2, ax - r * 0.35f, by - 2, r * 0.22f);
    c.Fill(streak, Color::White(0.9f));
    return c;
}

Canvas BlockArt::ChainGlow(int size) {
    Canvas c(size, size);
    float s = float(size);
    // Radius and softness add up to 0.46 of the size, less than half the canvas: 10.56 + 11.52 =
    // 22.08 against 24 for a 48 px glow.
    c.FillSoft(Shape::Circle(s / 2, s / 2, s * 0.22f), Solid(Color::White(0.9f)), s * 0.24f);
    return c;
}

Canvas BlockArt::WhiteGlowSquare(int size, float radius) {
    Canvas c(size, size);
    float s = float(size);
    // The 5 px inset and the softness are plain pixels and do not scale. FillAtlas relies on this
    // for its slice borders, which must exceed 5 + radius.
    c.FillSoft(Shape::RoundRect(s / 2, s / 2, s / 2 - 5, s / 2 - 5, radius), Solid(Color::White()), 2.5f);
    return c;
}

Canvas BlockArt::MergeFlash(int size, bool good) {
    Canvas c(size, size);
    float s = float(size), half = s / 2;
    // Inset, corner radius and line widths are fixed pixels that suit the 176 px used in
    // FillAtlas, where the frame spans 10 to 166. Another size would keep the same line weight.
    Shape frame = Shape::RoundRect(half, half, half - 10, half - 10, 26);
    Color tint = good ? Color::Rgb(255, 226, 90) : Color::White();
    c.FillSoft(frame.Outline(10), Solid(tint.WithAlpha(0.55f)), 6);
    c.Fill(frame.Outline(4), tint.WithAlpha(0.95f));
    if (good) {
        // Positions are fractions of the size, but the third number is a radius in pixels.
        const float pts[][3] = {
            {0.14f, 0.14f, 12}, {0.86f, 0.2f, 9}, {0.8f, 0.86f, 12}, {0.18f, 0.8f, 8}, {0.5f, 0.06f, 8}};
        for (const auto& q : pts) c.Fill(Sparkle(q[0] * s, q[1] * s, q[2]), Color::White());
    }
    return c;
}

Canvas BlockArt::BreakIcon(BlockColor color, int size) {
    Canvas c(size, size);
    // Block's small design and Ice have the same margin and corner radius at any one size, so the
    // ice covers the tile exactly: margin 2.4 and radius 13.6 at 64 px.
    Canvas block = Block(color, size, false);
    c.Draw(block, 0, 0);
    Canvas ice = Ice(size, true);
    c.Draw(ice, 0, 0, 0.8f);
    return c;
}

void BlockArt::FillAtlas(AtlasBuilder& atlas) {
    const BlockColor colors[] = {BlockColor::Blue, BlockColor::Green, BlockColor::Red};
    // Runs parallel to colors: the same index gives the drawing, the numbered name and the
    // lower-case name, so Blue is Block_1 and "blue". Reorder both arrays together.
    const char* lower[] = {"blue", "green", "red"};
    for (int i = 0; i < 3; ++i) {
        std::string n = std::to_string(i + 1);
        atlas.Add("Block_" + n + "_S", Block(colors[i], 80, false));
        atlas.Add("Block_" + n + "_L", Block(colors[i], 160, true));
        atlas.Add(std::string("ItemBreakLock_effect_") + lower[i], BreakIcon(colors[i], 64));
    }
    atlas.Add("Block_Star_S", StarBlock(80, false));
    atlas.Add("Block_Star_L", StarBlock(160, true));
    atlas.Add("link_h", Link(34, 20, true));
    atlas.Add("link_v", Link(34, 20, false));
    atlas.Add("biglink_h", Link(42, 24, true));
    atlas.Add("biglink_v", Link(42, 24, false));
    atlas.Add("chain_glow", ChainGlow(48));
    atlas.Add("heart_on", Heart(28, true));
    atlas.Add("heart_off", Heart(28, false));
    atlas.Add("ice_S", Ice(80, false));
    atlas.Add("ice_crack_S", Ice(80, true));
    atlas.Add("ice_L", Ice(160, false));
    atlas.Add("ice_shine_S", IceShine(80));
    // Borders must contain the whole rounded corner or it would stretch: 5 + 16 = 21 fits within
    // 26 here, and 5 + 26 = 31 within 40 for the larger one.
    atlas.Add("effect_block_eraser", WhiteGlowSquare(80, 16), SliceBorder::All(26));
    atlas.Add("effect_blockmix_L", WhiteGlowSquare(160, 26), SliceBorder::All(40));
    atlas.Add("makebig_normal", MergeFlash(176, false));
    atlas.Add("makebig_good", MergeFlash(176, true));

    // Board pieces: the dark well behind the blocks, its frame and one cell.
    Canvas bg(64, 64);
    // Corners end 1 + 22 = 23 px in, inside the 26 px border, which leaves a 12 px middle to
    // stretch.
    bg.Fill(Shape::RoundRect(32, 32, 31, 31, 22),
            VerticalGradient(0, Color::Rgb(34, 40, 86, 0.92f), 64, Color::Rgb(24, 28, 64, 0.92f)));
    atlas.Add("board_bg", std::move(bg), SliceBorder::All(26));
    Canvas frame(96, 96);
    // A 14 px band: the outer edge runs from 2 to 94 and the hole from 16 to 80.
    Shape ring = Shape::RoundRect(48, 48, 46, 46, 34).Subtract(Shape::RoundRect(48, 48, 32, 32, 22));
    // Shadow drawn before the ring, with the same hole but reaching down to 96, so 2 px show below
    // the ring's edge at 94.
    frame.Fill(Shape::RoundRect(48, 51, 46, 45, 34).Subtract(Shape::RoundRect(48, 48, 32, 32, 22)),
               Color::Rgb(60, 30, 110, 0.6f));
    frame.Fill(ring, VerticalGradient(2, Color::Rgb(255, 255, 255), 94, Color::Rgb(206, 196, 255)));
    frame.Fill(Shape::RoundRect(48, 48, 40, 40, 28).Outline(2.5f), Color::Rgb(160, 140, 240, 0.7f));
    frame.Fill(Shape::RoundRect(48, 48, 32, 32, 22).Outline(2), Color::Rgb(90, 70, 170, 0.9f));
    frame.Fill(Shape::RoundRect(48, 48, 46, 46, 34).Outline(2), Color::Rgb(90, 70, 170, 0.9f));
    // The 40 px border clears both curves, which end at 2 + 34 = 36 on the outside and 16 + 22 =
    // 38 at the hole.
    atlas.Add("board_frame", std::move(frame), SliceBorder::All(40));
    Canvas cell(80, 80);
    // Spans 4 to 76, 1 px inside the outer shape of a small 80 px block, so a block drawn at the
    // same place hides it.
    cell.Fill(Shape::RoundRect(40, 40, 36, 36, 14), Color::White(0.07f));
    cell.Fill(Shape::RoundRect(40, 40, 36, 36, 14).Outline(1.5f), Color::White(0.06f));
    atlas.Add("board_cell", std::move(cell));
    Canvas white(8, 8);
    white.Fill(Shape::RectXYWH(0, 0, 8, 8), Color::White());
    // Solid to the edges, so it can be stretched to any size; the 3 px borders leave a 2 px
    // middle.
    atlas.Add("white", std::move(white), SliceBorder::All(3));
}

}  // namespace assetgen
