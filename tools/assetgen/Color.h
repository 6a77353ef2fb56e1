// Straight-alpha floating point colour used by the asset generator's raster code.
#pragma once

#include <algorithm>
#include <cstdint>

namespace assetgen {

// Channels normally run from 0 to 1, and r, g and b are not multiplied by a. The default is
// transparent black, which a new Canvas starts with.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;

    static Color Rgb(int r, int g, int b, float a = 1.0f) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }
    static Color Hex(uint32_t rgb, float a = 1.0f) {
        return Rgb(int((rgb >> 16) & 0xff), int((rgb >> 8) & 0xff), int(rgb & 0xff), a);
    }
    static Color White(float a = 1.0f) { return {1, 1, 1, a}; }
    static Color Black(float a = 1.0f) { return {0, 0, 0, a}; }

    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // The cap holds channels at 1, so 0.8 scaled by 1.5 gives 1 and not 1.2.
    Color Scaled(float k) const {
        return {std::min(1.0f, r * k), std::min(1.0f, g * k), std::min(1.0f, b * k), a};
    }
    // Moves towards white by t (0..1).
    Color Lighter(float t) const { return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a}; }
    Color Darker(float t) const { return {r * (1 - t), g * (1 - t), b * (1 - t), a}; }
    Color Gray() const {
        float l = 0.3f * r + 0.59f * g + 0.11f * b;
        return {l, l, l, a};
    }
};

// Alpha is interpolated too. Clamping t lets callers pass ramps that overshoot, as FxArt::Word
// does at both ends of its gradient.
inline Color Mix(const Color& x, const Color& y, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

}  // namespace assetgen
