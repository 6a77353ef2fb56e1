// Per-pixel arithmetic of the software blitter, one pixel at a time. Every
// faster row kernel (PixelSpans) gives exactly these results: x / 255 rounded
// is (x + 128 + ((x + 128) >> 8)) >> 8, exact for sums of products of bytes.
#pragma once

#include <cstdint>

namespace pixel_math {

inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// RGBA bytes (0xAABBGGRR as a little-endian word) to 0xAARRGGBB.
inline uint32_t ToArgb(uint32_t t) {
    return (t & 0xFF00FF00u) | ((t & 0xFFu) << 16) | ((t >> 16) & 0xFFu);
}

// Two 8-bit lanes at a time: a + (b - a) * f / 256 for f in 0..256.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & 0xFF00FFu) * g + (b & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
    const uint32_t ag = (((a >> 8) & 0xFF00FFu) * g + ((b >> 8) & 0xFF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

// An ARGB colour modulated by (cr, cg, cb, ca).
inline uint32_t Modulate(uint32_t s, uint32_t cr, uint32_t cg, uint32_t cb, uint32_t ca) {
    return (Div255((s >> 24) * ca) << 24) | (Div255(((s >> 16) & 255) * cr) << 16) |
           (Div255(((s >> 8) & 255) * cg) << 8) | Div255((s & 255) * cb);
}

// Straight-alpha ARGB source over an ARGB pixel.
inline void Over(uint32_t& d, uint32_t s) {
    const uint32_t sa = s >> 24;
    if (sa == 0) return;
    if (sa == 255) {
        d = s;
        return;
    }
    const uint32_t inv = 255 - sa, dv = d;
    const uint32_t r = Div255(((s >> 16) & 255) * sa + ((dv >> 16) & 255) * inv);
    const uint32_t g = Div255(((s >> 8) & 255) * sa + ((dv >> 8) & 255) * inv);
    const uint32_t b = Div255((s & 255) * sa + (dv & 255) * inv);
    const uint32_t a = sa + Div255((dv >> 24) * inv);
    d = (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace pixel_math
