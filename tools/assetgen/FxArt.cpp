/*
 * Draws the effect sprites procedurally and files them in an atlas by name. Small helpers each
 * build and return a new canvas, with most proportions derived from the requested size, and
 * FillAtlas chooses the sizes, colours and names. Within a helper, layers are painted back to
 * front, so shadows and rims must come before the faces that cover them. Hearts come from
 * BlockArt, icon masks from Icons and lettering from TextPainter.
 */
#include "tools/assetgen/FxArt.h"

#include <cmath>

#include "tools/assetgen/BlockArt.h"
#include "tools/assetgen/Icons.h"
#include "tools/assetgen/TextPainter.h"
#include "tools/assetgen/UiArt.h"

namespace assetgen {
namespace {

constexpr float kDeg = 3.14159265f / 180.0f;

Canvas Glow(int size, float alpha) {
    Canvas c(size, size);
    float h = size / 2.0f;
    c.FillSoft(Shape::Circle(h, h, h * 0.3f), Solid(Color::White(alpha)), h * 0.68f);
    return c;
}

Canvas Sparkle(int size) {
    Canvas c(size, size);
    float h = size / 2.0f;
    // The halo fades out at 0.55h, so the long star points, which reach 0.95h, stand out beyond
    // it.
    c.FillSoft(Shape::Circle(h, h, h * 0.15f), Solid(Color::White(0.7f)), h * 0.4f);
    c.Fill(Shape::Star(h, h, h * 0.95f, h * 0.16f, 4), Color::White());
    c.Fill(Shape::Star(h, h, h * 0.5f, h * 0.1f, 4, -45), Color::White(0.8f));
    return c;
}

Canvas StarShape(int size, const Color& top, const Color& bottom, bool outline) {
    Canvas c(size, size);
    float h = size / 2.0f;
    Shape star = Shape::Star(h, h + size * 0.03f, h * 0.9f, h * 0.42f, 5).Offset(size * 0.02f);
    if (outline) {
        // The rim is a larger star that the coloured one mostly hides. At size 72 it shows 3.6
        // pixels of white, with the shadow about 2.2 pixels lower.
        c.Fill(star.Offset(size * 0.05f).Translated(0, size * 0.03f), Color::Black(0.25f));
        c.Fill(star.Offset(size * 0.05f), Color::White());
    }
    c.Fill(star, VerticalGradient(0, top, float(size), bottom));
    return c;
}

Canvas Ring(int size, float thickness) {
    Canvas c(size, size);
    float h = size / 2.0f;
    // The radius leaves thickness + 2 pixels to the canvas edge for the band and its soft fringe;
    // size 128 with thickness 6 gives a radius of 56 and a margin of 8.
    Shape ring = Shape::Circle(h, h, h - thickness - 2).Outline(thickness);
    c.FillSoft(ring, Solid(Color::White(0.5f)), thickness * 0.6f);
    c.Fill(Shape::Circle(h, h, h - thickness - 2).Outline(thickness * 0.45f), Color::White());
    return c;
}

// Corners are written as fractions of the canvas and scaled afterwards, so 0.85 becomes 23.8 at
// size 28. Any variant other than 0, 1 or 2 takes the default outline; FillAtlas reaches it with
// 3.
Canvas Shard(int size, int variant) {
    Canvas c(size, size);
    float s = float(size);
    std::vector<Point> pts;
    switch (variant) {
        case 0:
            pts = {{0.15f, 0.2f}, {0.85f, 0.35f}, {0.4f, 0.9f}};
            break;
        case 1:
            pts = {{0.2f, 0.1f}, {0.9f, 0.2f}, {0.75f, 0.8f}, {0.1f, 0.65f}};
            break;
        case 2:
            pts = {{0.5f, 0.05f}, {0.9f, 0.6f}, {0.55f, 0.95f}, {0.15f, 0.5f}};
            break;
        default:
            pts = {{0.1f, 0.4f}, {0.6f, 0.1f}, {0.95f, 0.55f}, {0.45f, 0.85f}};
            break;
    }
    for (Point& p : pts) p = {p.x * s, p.y * s};
    Shape shard = Shape::Polygon(pts);
    // The base is slightly grey so that the white facet, a triangle from the first two corners to
    // the canvas centre, remains brighter than the rest once a tint is multiplied in.
    c.Fill(shard, Color::Rgb(230, 230, 230));
    // A pale facet so the tinted shard still catches light.
    c.Fill(shard.Intersect(Shape::Polygon({pts[0], pts[1], {s / 2, s / 2}})), Color::White());
    c.Fill(shard.Outline(1.2f), Color::White(0.9f));
    return c;
}

Canvas IceChunk(int size, int variant) {
    Canvas c(size, size);
    float s = float(size);
    std::vector<Point> pts =
        variant == 0 ? std::vector<Point>{{0.2f, 0.15f}, {0.85f, 0.3f}, {0.7f, 0.85f}, {0.15f, 0.7f}}
                     : std::vector<Point>{{0.5f, 0.08f}, {0.92f, 0.5f}, {0.45f, 0.92f}, {0.1f, 0.45f}};
    for (Point& p : pts) p = {p.x * s, p.y * s};
    Shape chunk = Shape::Polygon(pts);
    c.Fill(chunk, VerticalGradient(0, Color::Rgb(230, 250, 255, 0.95f), s, Color::Rgb(150, 210, 250, 0.9f)));
    c.Fill(chunk.Outline(1.5f), Color::White());
    // The highlight is intersected with the chunk so that it cannot spill past the ice edge.
    c.Fill(Shape::Capsule(s * 0.35f, s * 0.55f, s * 0.55f, s * 0.35f, s * 0.05f).Intersect(chunk),
           Color::White(0.8f));
    return c;
}

// Both halves are cut from the same heart along the same crack and keep the full canvas size, so
// drawing them at one position fits them together again. At size 56 the crack passes through x =
// 28, 23.5, 32.5, 24.6 and 28.
Canvas HeartHalf(int size, bool left) {
    Canvas full = BlockArt::Heart(size, true);
    float s = float(size);
    // Zig-zag crack down the middle.
    std::vector<Point> cut = {
        {s / 2, 0}, {s * 0.42f, s * 0.3f}, {s * 0.58f, s * 0.5f}, {s * 0.44f, s * 0.72f}, {s / 2, s}};
    // The crack runs from top to bottom, so the outline must close through the bottom corner first
    // and then the top one; the other order would make the polygon cross itself.
    std::vector<Point> poly = cut;
    if (left) {
        poly.push_back({0, s});
        poly.push_back({0, 0});
    } else {
        poly.push_back({s, s});
        poly.push_back({s, 0});
    }
    full.Clip(Shape::Polygon(poly));
    return full;
}

Canvas ComboBack() {
    Canvas c(280, 150);
    float cx = 140, cy = 75;
    std::vector<Point> pts;
    // Even points use the full radius and odd ones 78% of it, giving 14 spikes. The point count
    // must stay even, or two long points would meet where the outline closes.
    for (int i = 0; i < 28; ++i) {
        float a = i * (360.0f / 28) * kDeg;
        float r = (i % 2) ? 0.78f : 1.0f;
        pts.push_back({cx + std::cos(a) * 132 * r, cy + std::sin(a) * 68 * r});
    }
    Shape burst = Shape::Polygon(pts);
    c.Fill(burst.Translated(0, 5), Color::Rgb(120, 30, 10, 0.35f));
    c.Fill(burst, Color::Rgb(255, 255, 255));
    // Insetting by 6 pixels leaves the white burst beneath visible as a rim.
    c.Fill(burst.Offset(-6), VerticalGradient(10, Color::Rgb(255, 226, 60), 140, Color::Rgb(255, 120, 20)));
    c.Fill(Shape::Ellipse(cx, cy - 22, 90, 22), Color::White(0.25f));
    return c;
}

Canvas ScoreBack() {
    Canvas c(200, 84);
    Shape pill = Shape::RoundRect(100, 42, 94, 34, 34);
    c.FillSoft(pill.Translated(0, 4), Solid(Color::Black(0.3f)), 3);
    c.Fill(pill, Color::White(0.95f));
    // The pill spans y = 8 to 76, so insetting it by 4 gives 12 to 72, exactly the range of the
    // gradient.
    c.Fill(pill.Offset(-4), VerticalGradient(12, Color::Rgb(120, 90, 255), 72, Color::Rgb(80, 50, 200)));
    c.Fill(Shape::RoundRect(100, 28, 80, 10, 10), Color::White(0.22f));
    return c;
}

// The white border is the icon mask enlarged by 1.12 about its centre, not an outline of even
// width: at size 200 the 144 pixel mask grows to about 161, and parts near the centre gain less
// border than those further out.
Canvas ItemPicture(const std::string& icon, const Color& color, int size) {
    Canvas c(size, size);
    float h = size / 2.0f;
    c.FillSoft(Shape::Circle(h, h, h * 0.5f), Solid(color.Lighter(0.5f).WithAlpha(0.7f)), h * 0.45f);
    Canvas mask = Icons::Mask(icon, int(size * 0.72f));
    Canvas ring(size, size);
    ring.DrawTransformed(mask, h, h, 1.12f, 0);
    c.DrawSilhouette(ring, 0, 5, Color::Black(0.3f));
    c.DrawSilhouette(ring, 0, 0, Color::White());
    // The zero switches off DrawIcon's own shadow, since one was already drawn beneath the white
    // layer.
    Icons::DrawIcon(c, mask, h, h, color, 0);
    return c;
}

}  // namespace

// Renders the text twice, plain and with an outline. The outlined version supplies the shadow and
// the border as flat silhouettes, and the plain one is then coloured row by row on top.
Canvas FxArt::Word(const std::string& text, int pointSize, const Color& top, const Color& bottom,
                   const Color& outline, int outlinePx) {
    TextPainter& tp = TextPainter::Instance();
    Canvas body = tp.Render(text, pointSize);
    Canvas ring = tp.Render(text, pointSize, outlinePx);
    // Text that renders to nothing yields a small transparent canvas, so the caller still has a
    // sprite to add and the loop below cannot divide by a zero height.
    if (body.empty() || ring.empty()) return Canvas(8, 8);
    // Integer division gives 2 for 40 points, so the minimum of 3 applies; 60 points gives 4.
    int shadow = std::max(3, pointSize / 14);
    // Two clear pixels remain on each side, and the extra rows below hold the shadow.
    Canvas c(ring.width() + 4, ring.height() + shadow + 4);
    c.DrawSilhouette(ring, 2, 2 + shadow, outline.Darker(0.5f).WithAlpha(0.6f));
    c.DrawSilhouette(ring, 2, 2, outline);
    // The plain text is shifted by outlinePx to sit inside the border, which relies on the
    // outlined rendering being that much larger at the left and top.
    int ox = 2 + outlinePx, oy = 2 + outlinePx;
    for (int y = 0; y < body.height(); ++y) {
        float t = float(y) / body.height();
        // Mix clamps its factor, so rows above 25% of the height are pure top colour and rows
        // below 85% pure bottom colour; the halfway blend falls at 55%.
        Color col = Mix(top, bottom, (t - 0.25f) / 0.6f);
        // Glossy band across the upper half of the letters.
        if (t > 0.2f && t < 0.45f) col = col.Lighter(0.25f);
        for (int x = 0; x < body.width(); ++x) {
            float a = body.At(x, y).a;
            if (a > 0) c.Blend(ox + x, oy + y, col, a);
        }
    }
    return c;
}

Canvas FxArt::StarBurst(int size, const Color& color, int rays) {
    Canvas c(size, size);
    float h = size / 2.0f;
    for (int i = 0; i < rays; ++i) {
        float a = i * (360.0f / rays);
        // Half the angular width of a ray, at 55% of its share of the circle. With 16 rays the
        // spacing is 22.5 degrees and w is about 6.2, so each ray covers 12.4 degrees and leaves a
        // gap of 10.1.
        float w = 180.0f / rays * 0.55f;
        Shape ray = Shape::Polygon({{h, h},
                                    {h + std::cos((a - w) * kDeg) * h, h + std::sin((a - w) * kDeg) * h},
                                    {h + std::cos((a + w) * kDeg) * h, h + std::sin((a + w) * kDeg) * h}});
        // Both ends of the gradient keep the same colour and differ only in alpha, so the rays
        // fade out at the canvas edge without darkening.
        c.Fill(ray, RadialGradient(h, h, h, color.WithAlpha(0.85f), color.WithAlpha(0.0f)));
    }
    c.FillSoft(Shape::Circle(h, h, h * 0.18f), Solid(Color::White(0.9f)), h * 0.18f);
    return c;
}

// With both flags false the closed box is drawn; setting both gives an empty canvas. Lid and body
// keep their places on the full canvas, so the separate sprites line up when overlaid.
Canvas FxArt::GiftBox(int size, bool lidOnly, bool bodyOnly) {
    Canvas c(size, size);
    float s = float(size), h = s / 2;
    Color red = Color::Rgb(246, 70, 90), gold = Color::Rgb(255, 206, 60);
    if (!lidOnly) {
        Shape body = Shape::RoundRect(h, s * 0.66f, s * 0.36f, s * 0.28f, s * 0.05f);
        c.FillSoft(body.Translated(0, s * 0.03f), Solid(Color::Black(0.3f)), 3);
        c.Fill(body, VerticalGradient(s * 0.38f, red.Lighter(0.15f), s * 0.94f, red.Darker(0.15f)));
        c.Fill(Shape::RectXYWH(h - s * 0.07f, s * 0.38f, s * 0.14f, s * 0.56f),
               VerticalGradient(s * 0.38f, gold.Lighter(0.3f), s * 0.94f, gold));
        c.Fill(body.Outline(2.5f), red.Darker(0.5f));
    }
    if (!bodyOnly) {
        // The lid spans 0.25 to 0.43 of the height and the body starts at 0.38. At size 180 this 9
        // pixel overlap hides the top edge of the body, which is why the lid comes second.
        Shape lid = Shape::RoundRect(h, s * 0.34f, s * 0.42f, s * 0.09f, s * 0.04f);
        c.Fill(lid.Translated(0, s * 0.02f), Color::Black(0.25f));
        c.Fill(lid, VerticalGradient(s * 0.25f, red.Lighter(0.3f), s * 0.43f, red));
        c.Fill(Shape::RectXYWH(h - s * 0.075f, s * 0.25f, s * 0.15f, s * 0.18f), gold.Lighter(0.2f));
        c.Fill(lid.Outline(2.5f), red.Darker(0.5f));
        Shape bowL = Shape::Ellipse(h - s * 0.14f, s * 0.17f, s * 0.15f, s * 0.08f)
                         .Rotated(25, h - s * 0.14f, s * 0.17f);
        Shape bowR = Shape::Ellipse(h + s * 0.14f, s * 0.17f, s * 0.15f, s * 0.08f)
                         .Rotated(-25, h + s * 0.14f, s * 0.17f);
        // Joining the loops before outlining draws one line around the pair instead of a line
        // through their overlap. The knot painted last covers the join.
        Shape bow = bowL.Union(bowR);
        c.Fill(bow, VerticalGradient(s * 0.08f, gold.Lighter(0.35f), s * 0.26f, gold.Darker(0.1f)));
        c.Fill(bow.Outline(2), gold.Darker(0.45f));
        c.Fill(Shape::Circle(h, s * 0.21f, s * 0.05f), gold.Darker(0.1f));
    }
    return c;
}

void FxArt::FillAtlas(AtlasBuilder& atlas) {
    atlas.Add("fx_glow", Glow(128, 0.9f));
    atlas.Add("fx_glow_soft", Glow(64, 0.5f));
    atlas.Add("fx_sparkle", Sparkle(64));
    atlas.Add("fx_star", StarShape(64, Color::White(), Color::Rgb(235, 235, 235), false));
    atlas.Add("fx_star_gold", StarShape(72, Color::Rgb(255, 240, 120), Color::Rgb(255, 160, 20), true));
    atlas.Add("fx_starburst", StarBurst(256, Color::Rgb(255, 236, 140), 16));
    atlas.Add("fx_starburst_white", StarBurst(256, Color::White(), 12));
    atlas.Add("fx_ring", Ring(128, 6));
    Canvas dot(32, 32);
    // The fade ends 12 pixels from the centre, leaving 4 clear pixels on each side.
    dot.FillSoft(Shape::Circle(16, 16, 6), Solid(Color::White()), 6);
    atlas.Add("fx_circle", std::move(dot));
    // Names count from 1 while the variants count from 0.
    for (int i = 0; i < 4; ++i) atlas.Add("fx_shard_" + std::to_string(i + 1), Shard(28, i));
    atlas.Add("fx_ice_shard_1", IceChunk(30, 0));
    atlas.Add("fx_ice_shard_2", IceChunk(24, 1));
    atlas.Add("fx_combo_back", ComboBack());
    atlas.Add("fx_score_back", ScoreBack());
    atlas.Add("fx_text_combo",
              Word("COMBO", 44, Color::White(), Color::Rgb(255, 236, 150), Color::Rgb(200, 60, 20), 4));
    atlas.Add("fx_text_normal",
              Word("NICE", 40, Color::White(), Color::Rgb(190, 230, 255), Color::Rgb(30, 90, 200), 4));
    atlas.Add("fx_text_good", Word("GOOD!", 46, Color::Rgb(255, 255, 200), Color::Rgb(120, 230, 80),
                                   Color::Rgb(20, 110, 40), 4));
    atlas.Add("fx_text_great", Word("GREAT!", 52, Color::Rgb(255, 250, 190), Color::Rgb(255, 170, 30),
                                    Color::Rgb(190, 40, 40), 5));
    atlas.Add("fx_text_plus1",
              Word("+1", 40, Color::White(), Color::Rgb(255, 190, 210), Color::Rgb(200, 30, 80), 4));
    // The whole heart and its halves share size 56 so that one can replace the other without a
    // jump.
    atlas.Add("fx_heart", BlockArt::Heart(56, true));
    atlas.Add("fx_heart_half_l", HeartHalf(56, true));
    atlas.Add("fx_heart_half_r", HeartHalf(56, false));
    atlas.Add("fx_giftbox", GiftBox(180, false, false));
    atlas.Add("fx_giftbox_lid", GiftBox(180, true, false));
    atlas.Add("fx_giftbox_body", GiftBox(180, false, true));
    atlas.Add("fx_item_refresh", ItemPicture("refresh", Color::Rgb(30, 190, 220), 200));
    atlas.Add("fx_item_makebig", ItemPicture("makebig", Color::Rgb(150, 90, 240), 200));
    atlas.Add("fx_item_breaklock", ItemPicture("hammer", Color::Rgb(255, 140, 30), 200));
    atlas.Add("fx_item_heartplus", ItemPicture("heartplus", Color::Rgb(255, 80, 130), 200));
    Canvas flash(96, 96);
    // The square spans 12 to 84 and fades out by 4 and 92. Borders of 44 leave an 8 pixel middle
    // to stretch, clear of the rounded corners, which end at 32, and of the soft edge.
    flash.FillSoft(Shape::RoundRect(48, 48, 36, 36, 20), Solid(Color::White()), 8);
    atlas.Add("fx_flash", std::move(flash), SliceBorder::All(44));
}

}  // namespace assetgen
