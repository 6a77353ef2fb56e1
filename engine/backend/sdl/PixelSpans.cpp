/*
 * Blends rows pixel by pixel with PixelMath and picks the kernel table to use. The scalar
 * functions set the results that the vector kernels must match.
 */
#include "engine/backend/sdl/PixelSpans.h"

#include <algorithm>

#include "engine/backend/sdl/PixelMath.h"

namespace {
using namespace pixel_math;

void OverScalar(uint32_t* d, const uint32_t* s, int n) {
    for (int i = 0; i < n; ++i) Over(d[i], s[i]);
}

void OverConstantScalar(uint32_t* d, uint32_t s, int n) {
    const uint32_t sa = s >> 24;
    if (sa == 0) return;
    if (sa == 255) {
        std::fill_n(d, n, s);
        return;
    }
    for (int i = 0; i < n; ++i) Over(d[i], s);
}

void ShadeOverScalar(uint32_t* d, const uint32_t* t, int n, const uint8_t tint[4]) {
    const uint32_t cr = tint[0], cg = tint[1], cb = tint[2], ca = tint[3];
    // The AND is 255 only when all four bytes are 255, so a single 254 already turns modulation
    // on.
    const bool plain = (cr & cg & cb & ca) == 255;
    for (int i = 0; i < n; ++i) {
        if (!(t[i] >> 24)) continue;
        const uint32_t s = ToArgb(t[i]);
        Over(d[i], plain ? s : Modulate(s, cr, cg, cb, ca));
    }
}
}  // namespace

PixelSpans PixelSpans::Scalar() {
    PixelSpans k;
    k.over = OverScalar;
    k.overConstant = OverConstantScalar;
    k.shadeOver = ShadeOverScalar;
    k.level = Level::Scalar;
    return k;
}

PixelSpans PixelSpans::Best(Level most) {
#if defined(__SSE2__)
    // Relies on the order of Level: a limit of Sse2 skips the AVX2 test, and Scalar skips both.
    if (most >= Level::Avx2 && HasAvx2()) return Avx2();
    if (most >= Level::Sse2) return Sse2();
#else
    (void)most;
#endif
    return Scalar();
}
