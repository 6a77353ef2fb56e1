/*
 * Builds icons as white masks and stamps them onto other canvases in a chosen colour. Mask picks a
 * drawing by name, composes it from shapes on a 64-unit grid and rasterises it through FromShape;
 * two names are drawn as text through FromText instead. DrawIcon reads the alpha of a mask and not
 * its colour, so one mask can serve several colours. As a mask has a single tone, inner details
 * must be cut out as transparent gaps. Slash differs in carrying its own colours.
 */
#include "tools/assetgen/Icons.h"

#include <cmath>
#include <cstdio>

#include "tools/assetgen/TextPainter.h"

namespace assetgen {
namespace {

constexpr float kPi = 3.14159265358979f;

float Rad(float deg) {
    return deg * kPi / 180.0f;
}

// Arrow head as a triangle pointing along angle `deg` with its tip at (x, y).
Shape ArrowHead(float x, float y, float deg, float len, float width) {
    float a = Rad(deg);
    float dx = std::cos(a), dy = std::sin(a);
    // The base centre lies len behind the tip and the corners lie width to either side, so the
    // full base is twice width. With y growing downwards, an angle of 90 points down.
    float bx = x - dx * len, by = y - dy * len;
    return Shape::Polygon({{x, y}, {bx - dy * width, by + dx * width}, {bx + dy * width, by - dx * width}});
}

// Draws an arc from one angle to a larger one, clockwise on screen, and puts the head at its end.
// The tip lies 1.4t beyond that end and the head is 2.4t long, so its base sits 1t behind the end
// and overlaps the arc without a seam.
Shape CircleArrow(float c, float r, float t, float from, float to) {
    Shape arc = Shape::Arc(c, c, r, t, from, to);
    float a = Rad(to);
    float tipx = c + std::cos(a) * r, tipy = c + std::sin(a) * r;
    // Tangent direction (clockwise).
    float tangent = to + 90;
    float ta = Rad(tangent);
    Shape head = ArrowHead(tipx + std::cos(ta) * t * 1.4f, tipy + std::sin(ta) * t * 1.4f, tangent, t * 2.4f,
                           t * 1.5f);
    return arc.Union(head);
}

Canvas FromShape(const Shape& s, int size) {
    Canvas c(size, size);
    c.Fill(s, Color::White());
    return c;
}

// The text is scaled down to fit 92% of the box but never enlarged: 120 pixels of width in a box
// of 100 gives 92 / 120 = 0.77. An empty rendering leaves the canvas transparent.
Canvas FromText(const std::string& text, int size, float fill) {
    Canvas c(size, size);
    TextPainter& tp = TextPainter::Instance();
    int pt = int(size * fill);
    Canvas t = tp.Render(text, pt);
    if (t.empty()) return c;
    // Fit the text into the box.
    float scale = std::min(1.0f, std::min(size * 0.92f / t.width(), size * 0.92f / t.height()));
    // The text centre is moved down by 2% of the size.
    c.DrawTransformed(t, size / 2.0f, size / 2.0f + size * 0.02f, scale, 0);
    return c;
}

}  // namespace

Canvas Icons::Mask(const std::string& name, int size) {
    // The drawings use c as the centre and u as 1/64 of the size. At size 128, u is 2 and c is 64,
    // so c - 22 * u is 20.
    float s = float(size), c = s / 2, u = s / 64.0f;
    if (name == "sound") {
        Shape body = Shape::Polygon({{c - 22 * u, c - 8 * u},
                                     {c - 12 * u, c - 8 * u},
                                     {c + 2 * u, c - 20 * u},
                                     {c + 2 * u, c + 20 * u},
                                     {c - 12 * u, c + 8 * u},
                                     {c - 22 * u, c + 8 * u}})
                         .Offset(1.5f * u);
        // Both arcs share a centre on the front edge of the speaker and straddle angle 0, so they
        // open to the right like spreading waves.
        Shape w1 = Shape::Arc(c + 2 * u, c, 10 * u, 4.5f * u, -45, 45);
        Shape w2 = Shape::Arc(c + 2 * u, c, 19 * u, 4.5f * u, -50, 50);
        return FromShape(body.Union(w1).Union(w2), size);
    }
    if (name == "wave") {
        Shape phone = Shape::RoundRect(c, c, 11 * u, 19 * u, 4 * u)
                          .Subtract(Shape::RoundRect(c, c - 1.5f * u, 7 * u, 13 * u, 1.5f * u));
        phone = phone.Union(
            Shape::Circle(c, c + 15.5f * u, 1.8f * u).Subtract(Shape::Circle(c, c + 15.5f * u, 0.1f)));
        Shape zig;
        // The sign of side mirrors the zig-zag, placing one on each side of the phone with its
        // bends pointing outwards.
        for (int side = -1; side <= 1; side += 2) {
            float x = c + side * 19 * u;
            Shape z = Shape::Capsule(x, c - 12 * u, x + side * 4 * u, c - 6 * u, 2 * u)
                          .Union(Shape::Capsule(x + side * 4 * u, c - 6 * u, x, c, 2 * u))
                          .Union(Shape::Capsule(x, c, x + side * 4 * u, c + 6 * u, 2 * u))
                          .Union(Shape::Capsule(x + side * 4 * u, c + 6 * u, x, c + 12 * u, 2 * u));
            // A default Shape is empty, so the first zig-zag replaces it instead of being joined
            // to it.
            zig = zig.empty() ? z : zig.Union(z);
        }
        return FromShape(phone.Union(zig), size);
    }
    if (name == "noti") {
        // The centre of the dome is level with the top of the skirt, and both are 26u wide there,
        // so the outline continues without a step.
        Shape dome = Shape::Circle(c, c - 6 * u, 13 * u);
        Shape skirt = Shape::Polygon({{c - 13 * u, c - 6 * u},
                                      {c + 13 * u, c - 6 * u},
                                      {c + 17 * u, c + 12 * u},
                                      {c - 17 * u, c + 12 * u}});
        Shape rim = Shape::RoundRect(c, c + 12 * u, 20 * u, 3 * u, 3 * u);
        Shape knob = Shape::Circle(c, c - 21 * u, 3.5f * u);
        // The clapper spans c + 14u to c + 24u and the rim ends at c + 15u, so it joins the rim
        // and shows below it.
        Shape clapper = Shape::Circle(c, c + 19 * u, 5 * u);
        return FromShape(dome.Union(skirt).Offset(0.5f * u).Union(rim).Union(knob).Union(clapper), size);
    }
    if (name == "ad") return FromText("AD", size, 0.55f);
    if (name == "help") return FromText("?", size, 0.8f);
    if (name == "refresh") {
        // The two arcs are half a turn apart and sweep 120 degrees each, leaving gaps of 60. A
        // head reaches 8.4u past its arc at radius 18u, about 25 degrees, so it stays clear of the
        // next arc.
        Shape a = CircleArrow(c, 18 * u, 6 * u, 200, 320);
        Shape b = CircleArrow(c, 18 * u, 6 * u, 20, 140);
        return FromShape(a.Union(b), size);
    }
    // The end is written as 400 instead of 40 so that it stays above the start; the sweep is 270
    // degrees and the head lies in the remaining quarter.
    if (name == "restart") return FromShape(CircleArrow(c, 18 * u, 6.5f * u, 130, 400), size);
    if (name == "restore") {
        // The head spans c - 3u to c + 10u, so the shaft ending at c + 2u disappears inside it.
        Shape arrow = Shape::Capsule(c, c - 22 * u, c, c + 2 * u, 3.5f * u)
                          .Union(ArrowHead(c, c + 10 * u, 90, 13 * u, 11 * u));
        Shape tray = Shape::Capsule(c - 20 * u, c + 6 * u, c - 20 * u, c + 18 * u, 3.5f * u)
                         .Union(Shape::Capsule(c - 20 * u, c + 18 * u, c + 20 * u, c + 18 * u, 3.5f * u))
                         .Union(Shape::Capsule(c + 20 * u, c + 6 * u, c + 20 * u, c + 18 * u, 3.5f * u));
        return FromShape(arrow.Union(tray), size);
    }
    if (name == "makebig") {
        Shape sq;
        for (int i = 0; i < 4; ++i) {
            // The remainder picks the column and the quotient the row. With the 1u shift below,
            // the centres fall at -11u and 8u across and -7u and 12u down, which leaves 3u between
            // squares and centres the group on (-1.5u, 2.5u), the centre of the frame.
            float x = c - 10 * u + (i % 2) * 19 * u, y = c - 7 * u + (i / 2) * 19 * u;
            Shape q = Shape::RoundRect(x - 1 * u, y, 8 * u, 8 * u, 3 * u);
            sq = sq.empty() ? q : sq.Union(q);
        }
        Shape sparkle = Shape::Star(c + 18 * u, c - 20 * u, 10 * u, 2.8f * u, 4);
        // The frame is cut back by a circle of 11u around the sparkle, whose points reach 10u, so
        // the two do not merge.
        Shape frame = Shape::RoundRect(c - 1.5f * u, c + 2.5f * u, 23 * u, 23 * u, 8 * u)
                          .Outline(3.5f * u)
                          .Subtract(Shape::Circle(c + 18 * u, c - 20 * u, 11 * u));
        return FromShape(sq.Union(sparkle).Union(frame), size);
    }
    if (name == "hammer") {
        Shape handle = Shape::Capsule(c - 18 * u, c + 20 * u, c + 6 * u, c - 4 * u, 4.5f * u);
        // The head is built level and then turned by 45 degrees about its own centre. The end
        // strip is joined before the turn so that it moves with the head.
        Shape head = Shape::RoundRect(c + 8 * u, c - 8 * u, 20 * u, 9 * u, 3 * u)
                         .Union(Shape::RoundRect(c + 8 * u - 20 * u, c - 8 * u, 3 * u, 11 * u, 2 * u))
                         .Rotated(45, c + 8 * u, c - 8 * u)
                         .Translated(0, 0);
        return FromShape(handle.Union(head), size);
    }
    if (name == "heart") return FromShape(Shape::Heart(c, c + 1 * u, 50 * u), size);
    if (name == "heartplus") {
        Shape heart = Shape::Heart(c - 4 * u, c + 3 * u, 44 * u);
        Shape badge = Shape::Circle(c + 16 * u, c - 15 * u, 12 * u);
        Shape plus = Shape::Capsule(c + 16 * u, c - 22 * u, c + 16 * u, c - 8 * u, 2.6f * u)
                         .Union(Shape::Capsule(c + 9 * u, c - 15 * u, c + 23 * u, c - 15 * u, 2.6f * u));
        // Cutting a badge grown by 3u from the heart leaves a clear gap between them, and the plus
        // is a hole in the badge. The cut must come before the badge is added, or it would remove
        // the badge as well.
        return FromShape(heart.Subtract(badge.Offset(3 * u)).Union(badge.Subtract(plus)), size);
    }
    if (name == "share") {
        Shape n1 = Shape::Circle(c + 14 * u, c - 15 * u, 7.5f * u),
              n2 = Shape::Circle(c - 15 * u, c, 7.5f * u),
              n3 = Shape::Circle(c + 14 * u, c + 15 * u, 7.5f * u);
        // The links run between node centres, so their ends are hidden inside the circles.
        Shape l1 = Shape::Capsule(c + 14 * u, c - 15 * u, c - 15 * u, c, 3 * u),
              l2 = Shape::Capsule(c - 15 * u, c, c + 14 * u, c + 15 * u, 3 * u);
        return FromShape(n1.Union(n2).Union(n3).Union(l1).Union(l2), size);
    }
    if (name == "star") return FromShape(Shape::Star(c, c + 2 * u, 26 * u, 12 * u, 5).Offset(1.5f * u), size);
    if (name == "play")
        return FromShape(Shape::RegularPolygon(c + 3 * u, c, 19 * u, 3, 0).Offset(3 * u), size);
    if (name == "mail") {
        Shape env = Shape::RoundRect(c, c, 24 * u, 17 * u, 4 * u);
        // The flap is a V-shaped groove cut out of the envelope, not a drawn line.
        Shape flap = Shape::Capsule(c - 21 * u, c - 13 * u, c, c + 3 * u, 2.8f * u)
                         .Union(Shape::Capsule(c, c + 3 * u, c + 21 * u, c - 13 * u, 2.8f * u));
        return FromShape(env.Subtract(flap), size);
    }
    if (name == "home") {
        Shape roof = Shape::Polygon({{c, c - 24 * u}, {c + 26 * u, c - 1 * u}, {c - 26 * u, c - 1 * u}})
                         .Offset(1.5f * u);
        Shape body = Shape::RoundRect(c, c + 9 * u, 17 * u, 14 * u, 2 * u);
        // The door reaches c + 24u while the body ends at c + 23u, so the cut opens through the
        // bottom edge without leaving a thin line.
        Shape door = Shape::RoundRect(c, c + 15 * u, 5.5f * u, 9 * u, 2 * u);
        return FromShape(roof.Union(body).Subtract(door), size);
    }
    if (name == "trophy") {
        Shape cup =
            Shape::Polygon(
                {{c - 17 * u, c - 22 * u}, {c + 17 * u, c - 22 * u}, {c + 13 * u, c}, {c - 13 * u, c}})
                .Offset(2 * u)
                .Union(Shape::Circle(c, c - 2 * u, 13 * u).Intersect(Shape::RectXYWH(0, c - 4 * u, s, s)));
        // With angles growing clockwise from the right, 90 to 270 is the left half of a circle and
        // -90 to 90 the right half, so the handles bulge away from the cup.
        Shape handles = Shape::Arc(c - 17 * u, c - 12 * u, 8 * u, 3.5f * u, 90, 270)
                            .Union(Shape::Arc(c + 17 * u, c - 12 * u, 8 * u, 3.5f * u, -90, 90));
        Shape stem = Shape::RoundRect(c, c + 14 * u, 4 * u, 6 * u, 1);
        Shape base = Shape::RoundRect(c, c + 22 * u, 14 * u, 4 * u, 2 * u);
        return FromShape(cup.Union(handles).Union(stem).Union(base), size);
    }
    if (name == "lock") {
        // Angles 180 to 360 form the upper half because y grows downwards. The legs go down to c +
        // 2u, past the top of the body at c - 4u, so no gap shows.
        Shape shackle = Shape::Arc(c, c - 6 * u, 12 * u, 5 * u, 180, 360)
                            .Union(Shape::Capsule(c - 12 * u, c - 6 * u, c - 12 * u, c + 2 * u, 2.5f * u))
                            .Union(Shape::Capsule(c + 12 * u, c - 6 * u, c + 12 * u, c + 2 * u, 2.5f * u));
        Shape body = Shape::RoundRect(c, c + 10 * u, 19 * u, 14 * u, 4 * u);
        Shape hole =
            Shape::Circle(c, c + 7 * u, 3.5f * u).Union(Shape::Capsule(c, c + 7 * u, c, c + 15 * u, 2 * u));
        return FromShape(shackle.Union(body).Subtract(hole), size);
    }
    if (name == "video") {
        Shape body = Shape::RoundRect(c - 5 * u, c, 17 * u, 13 * u, 4 * u);
        // The lens begins at c + 12u, exactly where the body ends; the 1u offset makes them
        // overlap.
        Shape lens = Shape::Polygon({{c + 12 * u, c - 4 * u},
                                     {c + 25 * u, c - 12 * u},
                                     {c + 25 * u, c + 12 * u},
                                     {c + 12 * u, c + 4 * u}})
                         .Offset(1 * u);
        Shape tri = Shape::RegularPolygon(c - 4 * u, c, 7 * u, 3, 0);
        return FromShape(body.Union(lens).Subtract(tri), size);
    }
    if (name == "plus")
        return FromShape(Shape::Capsule(c, c - 20 * u, c, c + 20 * u, 6 * u)
                             .Union(Shape::Capsule(c - 20 * u, c, c + 20 * u, c, 6 * u)),
                         size);
    if (name == "pause")
        return FromShape(Shape::RoundRect(c - 9 * u, c, 5.5f * u, 18 * u, 3 * u)
                             .Union(Shape::RoundRect(c + 9 * u, c, 5.5f * u, 18 * u, 3 * u)),
                         size);
    if (name == "close")
        return FromShape(Shape::Capsule(c - 15 * u, c - 15 * u, c + 15 * u, c + 15 * u, 5.5f * u)
                             .Union(Shape::Capsule(c + 15 * u, c - 15 * u, c - 15 * u, c + 15 * u, 5.5f * u)),
                         size);
    if (name == "check")
        return FromShape(Shape::Capsule(c - 19 * u, c + 1 * u, c - 6 * u, c + 14 * u, 5.5f * u)
                             .Union(Shape::Capsule(c - 6 * u, c + 14 * u, c + 20 * u, c - 14 * u, 5.5f * u)),
                         size);
    if (name == "gift") {
        Shape box = Shape::RoundRect(c, c + 8 * u, 20 * u, 15 * u, 3 * u);
        Shape lid = Shape::RoundRect(c, c - 10 * u, 24 * u, 6 * u, 3 * u);
        Shape ribbon = Shape::RectXYWH(c - 3.5f * u, c - 16 * u, 7 * u, 39 * u);
        Shape bow =
            Shape::Ellipse(c - 9 * u, c - 21 * u, 9 * u, 5 * u)
                .Rotated(25, c - 9 * u, c - 21 * u)
                .Union(
                    Shape::Ellipse(c + 9 * u, c - 21 * u, 9 * u, 5 * u).Rotated(-25, c + 9 * u, c - 21 * u));
        // Lid and box overlap between c - 7u and c - 4u, so this strip from c - 4.5u to c - 2u is
        // what separates them. Below, a widened ribbon is cut out before the real one is added,
        // leaving a clear line on both sides; ribbon and bow come last so that no cut touches
        // them.
        Shape gaps = Shape::RectXYWH(0, c - 4.5f * u, s, 2.5f * u);
        return FromShape(
            box.Union(lid).Subtract(gaps).Subtract(ribbon.Offset(1.5f * u)).Union(ribbon).Union(bow), size);
    }
    // An unknown name does not stop the caller, which receives a transparent canvas of the
    // requested size; this message is the only sign of it.
    std::fprintf(stderr, "assetgen: no icon named %s\n", name.c_str());
    return Canvas(size, size);
}

Canvas Icons::Slash(int size) {
    float s = float(size);
    Canvas c(size, size);
    Shape bar = Shape::Capsule(s * 0.2f, s * 0.2f, s * 0.8f, s * 0.8f, s * 0.06f);
    // The wider white bar goes first and remains as a rim, about 2.2 pixels at size 64.
    c.Fill(bar.Offset(s * 0.035f), Color::White());
    c.Fill(bar, Color::Rgb(230, 40, 50));
    return c;
}

void Icons::DrawIcon(Canvas& target, const Canvas& mask, float cx, float cy, const Color& color,
                     float shadowDy, const Color& shadow) {
    // The centred position is rounded to whole pixels, so the mask is copied without resampling
    // and keeps its sharp edges.
    int x = int(std::lround(cx - mask.width() / 2.0f)), y = int(std::lround(cy - mask.height() / 2.0f));
    // The shadow must come before the icon, which covers it. Zero skips it, and the offset is cut
    // to whole pixels, so 2.7 moves it by 2.
    if (shadowDy != 0) target.DrawSilhouette(mask, x, y + int(shadowDy), shadow);
    target.DrawSilhouette(mask, x, y, color);
}

}  // namespace assetgen
