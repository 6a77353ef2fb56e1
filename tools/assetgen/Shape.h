// Signed distance shapes in pixel units (negative inside) with a bounding box,
// so the canvas only evaluates the pixels a shape can touch.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace assetgen {

struct Bounds {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Bounds Grown(float k) const { return {x0 - k, y0 - k, x1 + k, y1 + k}; }
    static Bounds Union(const Bounds& a, const Bounds& b) {
        return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    }
    static Bounds Intersect(const Bounds& a, const Bounds& b) {
        return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    }
};

struct Point {
    float x = 0, y = 0;
};

class Shape {
  public:
    using Distance = std::function<float(float, float)>;

    Shape() = default;
    Shape(Distance d, Bounds b) : _distance(std::move(d)), _bounds(b) {}

    float operator()(float x, float y) const { return _distance ? _distance(x, y) : 1e9f; }
    const Bounds& bounds() const { return _bounds; }
    bool empty() const { return !_distance; }

    static Shape Circle(float cx, float cy, float r);
    static Shape Ellipse(float cx, float cy, float rx, float ry);
    // Rounded rectangle by centre and half sizes.
    static Shape RoundRect(float cx, float cy, float hw, float hh, float radius);
    static Shape RectXYWH(float x, float y, float w, float h, float radius = 0) {
        return RoundRect(x + w / 2, y + h / 2, w / 2, h / 2, radius);
    }
    static Shape Capsule(float ax, float ay, float bx, float by, float r);
    static Shape Polygon(std::vector<Point> pts);
    // Regular star with n points.
    static Shape Star(float cx, float cy, float outer, float inner, int points, float rotationDeg = -90);
    static Shape RegularPolygon(float cx, float cy, float r, int sides, float rotationDeg = -90);
    static Shape Heart(float cx, float cy, float size);
    // Circular arc band from a0 to a1 degrees (clockwise in screen space), thickness t.
    static Shape Arc(float cx, float cy, float r, float t, float a0Deg, float a1Deg);

    Shape Union(const Shape& o) const;
    Shape Intersect(const Shape& o) const;
    Shape Subtract(const Shape& o) const;
    // Grows (k > 0) or shrinks the shape; rounded() uses it to soften corners.
    Shape Offset(float k) const;
    // Ring of thickness t centred on the outline.
    Shape Outline(float t) const;
    Shape Translated(float dx, float dy) const;
    // Rotates about (cx, cy).
    Shape Rotated(float deg, float cx, float cy) const;
    Shape Scaled(float s, float cx, float cy) const;

  private:
    Distance _distance;
    Bounds _bounds;
};

}  // namespace assetgen
