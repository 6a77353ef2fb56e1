/*
 * Collects the screen areas that changed as a short list of pixel rectangles. Bounds come in
 * through Add, which rounds and clips them; Finish then makes the list disjoint, limits its length
 * and falls back to the whole screen when too much is covered. Until Finish has run, rectangles in
 * the list may overlap. Reset starts the next round.
 */
#include "engine/render/DrawDamage.h"

#include <algorithm>
#include <cmath>

DamageRect DamageRect::Union(const DamageRect& o) const {
    // An empty rectangle must not take part, or its coordinates would stretch the box.
    if (empty()) return o;
    if (o.empty()) return *this;
    return DamageRect{std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

void DrawDamage::Reset() {
    _full = false;
    _rects.clear();
}

DamageRect DrawDamage::ToRect(const DrawBounds& b) const {
    if (b.empty()) return DamageRect{};
    // Clamped before the conversion: off-screen geometry may lie far outside.
    auto px = [](float v, float hi) { return static_cast<int>(std::clamp(v, -2.0f, hi + 2.0f)); };
    DamageRect r{px(std::floor(b.x0), float(_width)) - 1, px(std::floor(b.y0), float(_height)) - 1,
                 px(std::ceil(b.x1), float(_width)) + 1, px(std::ceil(b.y1), float(_height)) + 1};
    r.x0 = std::max(r.x0, 0);
    r.y0 = std::max(r.y0, 0);
    r.x1 = std::min(r.x1, _width);
    r.y1 = std::min(r.y1, _height);
    return r;
}

void DrawDamage::Add(const DrawBounds& b) {
    if (!b.empty()) Add(ToRect(b));
}

bool DrawDamage::Covers(const DrawBounds& b) const {
    if (_full) return true;
    const DamageRect r = ToRect(b);
    // One rectangle must hold the bounds alone; bounds covered only by two together count as not
    // covered.
    for (const DamageRect& e : _rects)
        if (e.Contains(r)) return true;
    return r.empty();
}

void DrawDamage::Add(DamageRect r) {
    if (_full) return;
    r.x0 = std::max(r.x0, 0);
    r.y0 = std::max(r.y0, 0);
    r.x1 = std::min(r.x1, _width);
    r.y1 = std::min(r.y1, _height);
    if (r.empty()) return;
    // Overlapping rectangles end up merged anyway; merging now keeps the list short.
    for (DamageRect& e : _rects)
        if (e.Overlaps(r)) {
            // The grown rectangle may now touch others; Finish sorts that out.
            e = e.Union(r);
            return;
        }
    _rects.push_back(r);
}

void DrawDamage::MergeOverlapping() {
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < _rects.size(); ++i)
            for (size_t j = i + 1; j < _rects.size();) {
                if (!_rects[i].Overlaps(_rects[j])) {
                    ++j;
                    continue;
                }
                // Grown: the ones already passed are looked at again.
                _rects[i] = _rects[i].Union(_rects[j]);
                // Fills the gap with the last entry, so the order of the list is not kept.
                _rects[j] = _rects.back();
                _rects.pop_back();
                merged = true;
                j = i + 1;
            }
    }
}

void DrawDamage::Finish() {
    if (_full) {
        _rects.assign(1, DamageRect{0, 0, _width, _height});
        return;
    }
    MergeOverlapping();
    while (_rects.size() > size_t(kMaxRects)) {
        // The pair whose bounding box adds the least area.
        size_t bi = 0, bj = 1;
        // -1 means no pair yet. After MergeOverlapping the rectangles are disjoint, so `extra`
        // cannot be negative. Two 10 x 10 squares 10 apart in a row cost 300 - 200 = 100.
        long best = -1;
        for (size_t i = 0; i < _rects.size(); ++i)
            for (size_t j = i + 1; j < _rects.size(); ++j) {
                const long extra = _rects[i].Union(_rects[j]).area() - _rects[i].area() - _rects[j].area();
                if (best < 0 || extra < best) best = extra, bi = i, bj = j;
            }
        _rects[bi] = _rects[bi].Union(_rects[bj]);
        _rects.erase(_rects.begin() + long(bj));
        MergeOverlapping();
    }
    long area = 0;
    for (const DamageRect& r : _rects) area += r.area();
    // Above 60 percent the whole screen is taken: at 720 x 1280, more than 552960 pixels. Being
    // disjoint, the areas add up without counting a pixel twice.
    if (area * 10 > long(_width) * _height * 6) {
        _full = true;
        _rects.assign(1, DamageRect{0, 0, _width, _height});
    }
}

bool DrawDamage::Intersects(const DamageRect& r) const {
    if (_full) return !r.empty();
    for (const DamageRect& e : _rects)
        if (e.Overlaps(r)) return true;
    return false;
}
