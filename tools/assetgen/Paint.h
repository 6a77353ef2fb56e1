// Fill styles for the canvas: a colour per pixel position.
#pragma once

#include <cmath>
#include <functional>

#include "tools/assetgen/Color.h"

namespace assetgen {

using Paint = std::function<Color(float, float)>;

inline Paint Solid(Color c) {
    return [c](float, float) { return c; };
}

// Gradient from c0 at y0 to c1 at y1.
inline Paint VerticalGradient(float y0, Color c0, float y1, Color c1) {
    return [=](float, float y) { return Mix(c0, c1, (y - y0) / (y1 - y0)); };
}

inline Paint LinearGradient(float x0, float y0, Color c0, float x1, float y1, Color c1) {
    float dx = x1 - x0, dy = y1 - y0, dd = dx * dx + dy * dy;
    return [=](float x, float y) { return Mix(c0, c1, ((x - x0) * dx + (y - y0) * dy) / dd); };
}

inline Paint RadialGradient(float cx, float cy, float r, Color inner, Color outer) {
    return [=](float x, float y) {
        return Mix(inner, outer, std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r);
    };
}

}  // namespace assetgen
