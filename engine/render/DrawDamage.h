// The part of the screen a rebuilt DrawList changed against the list before
// it: a few pixel rectangles, or the whole screen. Rectangles are added as
// they are found, then merged: overlapping ones become their bounding box
// (so every added rectangle lies inside exactly one result), too many are
// merged pairwise by the least extra area, and when the result covers most of
// the screen it becomes the whole screen (one pass over a full frame is
// cheaper than several over most of it).
#pragma once

#include <vector>

struct DamageRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, half-open
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long area() const { return empty() ? 0 : long(x1 - x0) * (y1 - y0); }
    bool Overlaps(const DamageRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Contains(const DamageRect& o) const { return x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1; }
    DamageRect Union(const DamageRect& o) const;
};

// Bounds of drawn geometry in design pixels, grown point by point.
struct DrawBounds {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    void Add(float x, float y) {
        x0 = x < x0 ? x : x0;
        y0 = y < y0 ? y : y0;
        x1 = x > x1 ? x : x1;
        y1 = y > y1 ? y : y1;
    }
    void Add(const DrawBounds& b) {
        if (b.empty()) return;
        Add(b.x0, b.y0);
        Add(b.x1, b.y1);
    }
};

class DrawDamage {
  public:
    static constexpr int kMaxRects = 8;

    DrawDamage(int width, int height) : _width(width), _height(height) {}

    // Starts a new frame's damage (kept storage).
    void Reset();
    // The whole screen changed (first frame, an unknown change).
    void SetFull() { _full = true; }
    // Adds drawn bounds, grown to whole pixels plus a pixel of filtering on each side.
    void Add(const DrawBounds& b);
    void Add(DamageRect r);
    // Merges what was added; the result stands until the next Reset.
    void Finish();

    bool full() const { return _full; }
    // Disjoint rectangles inside the screen; the whole screen when full().
    const std::vector<DamageRect>& rects() const { return _rects; }
    bool empty() const { return !_full && _rects.empty(); }
    bool Intersects(const DamageRect& r) const;
    // Whether the bounds, grown as Add grows them, touch / lie inside one rectangle.
    bool Intersects(const DrawBounds& b) const { return Intersects(ToRect(b)); }
    bool Covers(const DrawBounds& b) const;

  private:
    DamageRect ToRect(const DrawBounds& b) const;
    void MergeOverlapping();

    int _width, _height;
    bool _full = true;
    std::vector<DamageRect> _rects;
};
