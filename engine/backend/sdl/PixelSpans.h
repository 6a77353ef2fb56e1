// The row kernels of the software blitter: one row of pixels blended over, or
// shaded from texels, at a time. One table per instruction set; every table
// gives the same pixels as the scalar one (PixelMath), bit for bit, so the
// choice only changes speed. AVX2 is used only where the processor has it,
// checked at run time: the build itself targets plain x86-64.
#pragma once

#include <cstdint>

struct PixelSpans {
    enum class Level { Scalar, Sse2, Avx2 };

    // d[i] = s[i] over d[i], for shaded straight-alpha ARGB pixels.
    void (*over)(uint32_t* d, const uint32_t* s, int n) = nullptr;
    // d[i] = s over d[i], for one shaded ARGB colour.
    void (*overConstant)(uint32_t* d, uint32_t s, int n) = nullptr;
    // d[i] = (t[i] as ARGB, modulated by tint) over d[i], for RGBA texels and
    // tint (r, g, b, a).
    void (*shadeOver)(uint32_t* d, const uint32_t* t, int n, const uint8_t tint[4]) = nullptr;
    Level level = Level::Scalar;

    // The fastest table this processor runs, at most `most`.
    static PixelSpans Best(Level most = Level::Avx2);
    static PixelSpans Scalar();
#if defined(__SSE2__)
    static PixelSpans Sse2();
    static PixelSpans Avx2();  // only where the processor has AVX2
    static bool HasAvx2();
#endif
};
