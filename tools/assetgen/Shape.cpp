/*
 * Describes 2D shapes as functions that give a signed distance for a position, each paired with a
 * bounding box. Primitives supply a formula; the combining methods copy the operands' functions
 * into a new lambda, so a compound shape is a chain of calls and does not depend on its operands
 * staying alive. The box must enclose the whole inside of the shape, because pixels outside it may
 * never be evaluated. Methods return new shapes and leave their operands unchanged.
 */
#include "tools/assetgen/Shape.h"

namespace assetgen {
namespace {

constexpr float kPi = 3.14159265358979f;

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

Bounds PointsBounds(const std::vector<Point>& pts) {
    // Starts inside out so that the first point sets all four sides. An empty list returns this
    // inverted box.
    Bounds b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Point& p : pts) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

}  // namespace

Shape Shape::Circle(float cx, float cy, float r) {
    return Shape([=](float x, float y) { return Length(x - cx, y - cy) - r; },
                 {cx - r, cy - r, cx + r, cy + r});
}

Shape Shape::Ellipse(float cx, float cy, float rx, float ry) {
    // Scaled-circle approximation; exact enough for soft highlights.
    float k = std::min(rx, ry);
    return Shape(
        [=](float x, float y) {
            // Squeezes the ellipse to a unit circle and scales the result back by the smaller
            // radius. The outline stays exact but distances do not: with rx 20 and ry 10, a point
            // 30 right of the centre gives 5, not 10. Both radii must be non-zero.
            float nx = (x - cx) / rx, ny = (y - cy) / ry;
            return (Length(nx, ny) - 1.0f) * k;
        },
        {cx - rx, cy - ry, cx + rx, cy + ry});
}

Shape Shape::RoundRect(float cx, float cy, float hw, float hh, float radius) {
    // Caps the corner at the shorter half side: half sizes 40 x 10 with radius 25 use 10, giving
    // half-round ends.
    radius = std::min({radius, hw, hh});
    return Shape(
        [=](float x, float y) {
            // Folds the point into one quadrant and measures from the corner circle's centre. Only
            // one of outside and inside can be non-zero. For half sizes 50 x 30 and radius 10, the
            // centre gives qx = -40 and qy = -20, so -20 - 10 = -30, the depth to the nearest
            // side.
            float qx = std::fabs(x - cx) - hw + radius;
            float qy = std::fabs(y - cy) - hh + radius;
            float outside = Length(std::max(qx, 0.0f), std::max(qy, 0.0f));
            float inside = std::min(std::max(qx, qy), 0.0f);
            return outside + inside - radius;
        },
        {cx - hw, cy - hh, cx + hw, cy + hh});
}

Shape Shape::Capsule(float ax, float ay, float bx, float by, float r) {
    return Shape(
        [=](float x, float y) {
            float px = x - ax, py = y - ay, ex = bx - ax, ey = by - ay;
            float ee = ex * ex + ey * ey;
            // Nearest position along the segment, held to 0..1 so that points past an end measure
            // to that end, which makes the caps round. Equal ends give ee = 0 and a plain circle.
            float h = ee > 0 ? std::clamp((px * ex + py * ey) / ee, 0.0f, 1.0f) : 0.0f;
            return Length(px - ex * h, py - ey * h) - r;
        },
        {std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r});
}

Shape Shape::Polygon(std::vector<Point> v) {
    // Has to be read before the lambda below moves the points away.
    Bounds b = PointsBounds(v);
    return Shape(
        [v = std::move(v)](float x, float y) {
            size_t n = v.size();
            // Reads v[0] unconditionally, so the polygon needs at least one point. Distances stay
            // squared until the return, which saves a root per edge.
            float dx0 = x - v[0].x, dy0 = y - v[0].y;
            float d = dx0 * dx0 + dy0 * dy0;
            float s = 1.0f;
            // j trails i by one, so the first edge is the closing one from the last point to the
            // first.
            for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
                float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
                float wx = x - v[i].x, wy = y - v[i].y;
                float ee = ex * ex + ey * ey;
                float h = ee > 0 ? std::clamp((wx * ex + wy * ey) / ee, 0.0f, 1.0f) : 0.0f;
                float bx = wx - ex * h, by = wy - ey * h;
                d = std::min(d, bx * bx + by * by);
                // Counts edges crossed by a ray running right from the point; an odd count leaves
                // s negative, meaning inside. The >= and < pair counts a corner shared by two
                // edges once, and the both-true and both-false cases make either winding order
                // work.
                bool c1 = y >= v[i].y, c2 = y<v[j].y, c3 = ex * wy> ey * wx;
                if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
            }
            return s * std::sqrt(d);
        },
        b);
}

Shape Shape::Star(float cx, float cy, float outer, float inner, int points, float rotationDeg) {
    std::vector<Point> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Corners are 180 / points degrees apart and alternate between the radii: five points from
        // -90 give outer at -90, inner at -54, outer at -18.
        float a = (rotationDeg + 180.0f * i / points) * kPi / 180.0f;
        float r = (i % 2 == 0) ? outer : inner;
        pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return Polygon(std::move(pts));
}

Shape Shape::RegularPolygon(float cx, float cy, float r, int sides, float rotationDeg) {
    std::vector<Point> pts;
    for (int i = 0; i < sides; ++i) {
        // The radius reaches the corners, not the sides: a hexagon with r = 10 has its sides 8.66
        // from the centre.
        float a = (rotationDeg + 360.0f * i / sides) * kPi / 180.0f;
        pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return Polygon(std::move(pts));
}

Shape Shape::Heart(float cx, float cy, float size) {
    // A square turned 45 degrees with two circles on its upper edges.
    float a = size / 1.7071f;
    float h = a / 1.41421356f;
    // Moves the square down so that the heart is centred vertically, as the circles rise 0.854 * a
    // above oy and the tip reaches only 0.707 * a below.
    float oy = cy + 0.0732f * a;
    Shape square = Polygon({{cx, oy - h}, {cx + h, oy}, {cx, oy + h}, {cx - h, oy}});
    Shape left = Circle(cx - h / 2, oy - h / 2, a / 2);
    Shape right = Circle(cx + h / 2, oy - h / 2, a / 2);
    return square.Union(left).Union(right);
}

Shape Shape::Arc(float cx, float cy, float r, float t, float a0Deg, float a1Deg) {
    float a0 = a0Deg * kPi / 180.0f, a1 = a1Deg * kPi / 180.0f;
    float ex0 = cx + std::cos(a0) * r, ey0 = cy + std::sin(a0) * r;
    float ex1 = cx + std::cos(a1) * r, ey1 = cy + std::sin(a1) * r;
    float ht = t / 2;
    return Shape(
        [=](float x, float y) {
            float ang = std::atan2(y - cy, x - cx);
            // Angle from the arc's start, wrapped to 0..360 degrees because atan2 jumps at 180.
            // For an arc from 135 to 225, a point at -170 gives -305, wraps to 55 and lies within
            // the 90 degree span. This expects a1 not below a0.
            float rel = ang - a0;
            while (rel < 0) rel += 2 * kPi;
            while (rel >= 2 * kPi) rel -= 2 * kPi;
            if (rel <= a1 - a0) return std::fabs(Length(x - cx, y - cy) - r) - ht;
            // Past the span the nearer end point counts, which gives the band round caps.
            return std::min(Length(x - ex0, y - ey0), Length(x - ex1, y - ey1)) - ht;
        },
        {cx - r - ht, cy - r - ht, cx + r + ht, cy + r + ht});
}

Shape Shape::Union(const Shape& o) const {
    // Both operands must be non-empty: the check in operator() covers only the outer function, and
    // calling an empty std::function throws.
    Distance a = _distance, b = o._distance;
    return Shape([a, b](float x, float y) { return std::min(a(x, y), b(x, y)); },
                 Bounds::Union(_bounds, o._bounds));
}

Shape Shape::Intersect(const Shape& o) const {
    Distance a = _distance, b = o._distance;
    // Operands whose boxes do not meet give an inverted box, with x0 above x1 or y0 above y1.
    return Shape([a, b](float x, float y) { return std::max(a(x, y), b(x, y)); },
                 Bounds::Intersect(_bounds, o._bounds));
}

Shape Shape::Subtract(const Shape& o) const {
    Distance a = _distance, b = o._distance;
    // Negating b swaps its inside and outside. Cutting cannot enlarge the shape, so the box stays.
    return Shape([a, b](float x, float y) { return std::max(a(x, y), -b(x, y)); }, _bounds);
}

Shape Shape::Offset(float k) const {
    Distance a = _distance;
    // A negative k keeps the old box, which is larger than needed but still encloses the shape.
    return Shape([a, k](float x, float y) { return a(x, y) - k; }, _bounds.Grown(std::max(k, 0.0f)));
}

Shape Shape::Outline(float t) const {
    Distance a = _distance;
    float ht = t / 2;
    return Shape([a, ht](float x, float y) { return std::fabs(a(x, y)) - ht; }, _bounds.Grown(ht));
}

Shape Shape::Translated(float dx, float dy) const {
    Distance a = _distance;
    Bounds b{_bounds.x0 + dx, _bounds.y0 + dy, _bounds.x1 + dx, _bounds.y1 + dy};
    return Shape([a, dx, dy](float x, float y) { return a(x - dx, y - dy); }, b);
}

Shape Shape::Rotated(float deg, float cx, float cy) const {
    Distance a = _distance;
    float rad = deg * kPi / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    std::vector<Point> corners = {{_bounds.x0, _bounds.y0},
                                  {_bounds.x1, _bounds.y0},
                                  {_bounds.x1, _bounds.y1},
                                  {_bounds.x0, _bounds.y1}};
    for (Point& p : corners) {
        float dx = p.x - cx, dy = p.y - cy;
        p = {cx + dx * c - dy * s, cy + dx * s + dy * c};
    }
    return Shape(
        [a, c, s, cx, cy](float x, float y) {
            float dx = x - cx, dy = y - cy;
            // Turns the sample back by the angle to read the unrotated shape. For 90 degrees, (cx,
            // cy + 10) reads (cx + 10, cy).
            return a(cx + dx * c + dy * s, cy - dx * s + dy * c);
        },
        PointsBounds(corners));
}

Shape Shape::Scaled(float k, float cx, float cy) const {
    Distance a = _distance;
    Bounds b{cx + (_bounds.x0 - cx) * k, cy + (_bounds.y0 - cy) * k, cx + (_bounds.x1 - cx) * k,
             cy + (_bounds.y1 - cy) * k};
    // Multiplying by k turns the result back into pixels, so a later Offset or Outline keeps its
    // true width. k must be positive.
    return Shape([a, k, cx, cy](float x, float y) { return a(cx + (x - cx) / k, cy + (y - cy) / k) * k; }, b);
}

}  // namespace assetgen
