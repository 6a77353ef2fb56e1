// The x86-64 row kernels: SSE2 (part of every x86-64) four pixels at a time,
// AVX2 eight at a time in functions built for it alone and called only when
// the processor has it. Pixels are blended as 16-bit lanes (B, G, R, A per
// pixel); x / 255 rounded is mulhi(x + 128, 257), the same value as
// PixelMath's Div255 for every x below 65408 (blends stay within 255 * 255).
#include "engine/backend/sdl/PixelSpans.h"

#if defined(__SSE2__)
#include <immintrin.h>

#include <algorithm>

#include "engine/backend/sdl/PixelMath.h"

namespace {
using namespace pixel_math;

// ---- SSE2 ------------------------------------------------------------------

inline __m128i Div255x(__m128i x) {
    // Multiplying by 257 and keeping the high half equals (x + (x >> 8)) >> 8 on the sum. For x =
    // 32640 the sum is 32768, and 32768 * 257 >> 16 is 128. The sum has to fit in 16 unsigned
    // bits.
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Two pixels as 16-bit lanes, source over destination. The alpha lane takes
// the source alpha whole: sa + da * (255 - sa) / 255.
inline __m128i Over2(__m128i s, __m128i d) {
    // 0xFF copies lane 3 of each pixel, its alpha, into all four of its lanes.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    // Colour lanes are weighted by the source alpha and the alpha lane by 255, so after the
    // division the source alpha comes through whole.
    const __m128i sf = _mm_or_si128(_mm_and_si128(a, colourLanes), alphaLanes);
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
    // The two weights of a colour lane add up to 255, so the sum stays within 65025 and mullo
    // loses nothing. Source 200 at alpha 128 over 100 gives 200 * 128 + 100 * 127 = 38300, which
    // becomes 150.
    return Div255x(_mm_add_epi16(_mm_mullo_epi16(s, sf), _mm_mullo_epi16(d, inv)));
}

inline __m128i Over4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    // Interleaving with zero widens bytes to 16-bit lanes, two pixels per half. The results are at
    // most 255, so the saturating pack below does not clamp.
    const __m128i lo = Over2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = Over2(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    return _mm_packus_epi16(lo, hi);
}

// Masks of four pixels by alpha: all 0, all 255.
inline bool AllClear(__m128i v) {
    // The shift drops the colour, so a pixel with colour bits but zero alpha counts as clear. The
    // mask has one bit per byte, and 0xFFFF means that all four pixels matched.
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(v, 24), _mm_setzero_si128())) == 0xFFFF;
}
inline bool AllOpaque(__m128i v) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(v, 24), _mm_set1_epi32(255))) == 0xFFFF;
}

// RGBA texels as 16-bit lanes to ARGB order (B, G, R, A).
inline __m128i SwizzleLanes(__m128i x) {
    // Swaps lanes 0 and 2 of each pixel, red and blue; green and alpha stay.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
}

void OverSse2(uint32_t* d, const uint32_t* s, int n) {
    int i = 0;
    // With n = 10 this loop does pixels 0 to 7 and the scalar loop the last two. Loads and stores
    // are the unaligned kind, so a row may start at any pixel.
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (AllClear(sv)) continue;
        __m128i* dp = reinterpret_cast<__m128i*>(d + i);
        // The shortcuts give what the blend would: alpha 0 leaves the destination as it is, and
        // alpha 255 replaces it.
        _mm_storeu_si128(dp, AllOpaque(sv) ? sv : Over4(sv, _mm_loadu_si128(dp)));
    }
    for (; i < n; ++i) Over(d[i], s[i]);
}

// The source half of Over2 for one colour, with the rounding 128 added.
inline __m128i ConstantPart(uint32_t s) {
    const uint32_t sa = s >> 24;
    // Holds the same pixel twice, so one result serves both the low and the high half of a block.
    const __m128i s16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(s)), _mm_setzero_si128());
    const __m128i sf =
        _mm_set_epi16(255, short(sa), short(sa), short(sa), 255, short(sa), short(sa), short(sa));
    // At most 65025 + 128. Adding the destination part later still fits in 16 bits, because the
    // two weights share 255.
    return _mm_add_epi16(_mm_mullo_epi16(s16, sf), _mm_set1_epi16(128));
}

void OverConstantSse2(uint32_t* d, uint32_t s, int n) {
    const uint32_t sa = s >> 24;
    if (sa == 0) return;
    if (sa == 255) {
        std::fill_n(d, n, s);
        return;
    }
    const __m128i zero = _mm_setzero_si128(), k257 = _mm_set1_epi16(257);
    const __m128i sPart = ConstantPart(s);
    const __m128i inv = _mm_set1_epi16(short(255 - sa));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i* dp = reinterpret_cast<__m128i*>(d + i);
        const __m128i dv = _mm_loadu_si128(dp);
        // ConstantPart already holds the rounding 128, so this multiplies by 257 directly; Div255x
        // would add it a second time.
        const __m128i lo =
            _mm_mulhi_epu16(_mm_add_epi16(sPart, _mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), inv)), k257);
        const __m128i hi =
            _mm_mulhi_epu16(_mm_add_epi16(sPart, _mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), inv)), k257);
        _mm_storeu_si128(dp, _mm_packus_epi16(lo, hi));
    }
    for (; i < n; ++i) Over(d[i], s);
}

void ShadeOverSse2(uint32_t* d, const uint32_t* t, int n, const uint8_t tint[4]) {
    const uint32_t cr = tint[0], cg = tint[1], cb = tint[2], ca = tint[3];
    const bool plain = (cr & cg & cb & ca) == 255;
    const __m128i zero = _mm_setzero_si128();
    // _mm_set_epi16 lists the highest lane first, so from the bottom this reads B, G, R, A, the
    // order that SwizzleLanes gives the texels.
    const __m128i tv16 =
        _mm_set_epi16(short(ca), short(cr), short(cg), short(cb), short(ca), short(cr), short(cg), short(cb));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i tv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        if (AllClear(tv)) continue;
        __m128i lo = SwizzleLanes(_mm_unpacklo_epi8(tv, zero));
        __m128i hi = SwizzleLanes(_mm_unpackhi_epi8(tv, zero));
        if (!plain) {
            // Modulation is rounded to bytes before the blend, as Modulate followed by Over does.
            // Merging the two divisions would change the last bit of some pixels.
            lo = Div255x(_mm_mullo_epi16(lo, tv16));
            hi = Div255x(_mm_mullo_epi16(hi, tv16));
        }
        __m128i* dp = reinterpret_cast<__m128i*>(d + i);
        // Opaque texels under an opaque tint stay opaque: written, not blended.
        if (ca == 255 && AllOpaque(tv)) {
            // The tint may still have changed the colours, so the shaded lanes are stored and not
            // the texels.
            _mm_storeu_si128(dp, _mm_packus_epi16(lo, hi));
            continue;
        }
        const __m128i dv = _mm_loadu_si128(dp);
        lo = Over2(lo, _mm_unpacklo_epi8(dv, zero));
        hi = Over2(hi, _mm_unpackhi_epi8(dv, zero));
        _mm_storeu_si128(dp, _mm_packus_epi16(lo, hi));
    }
    // The last one to three pixels take the same steps as the scalar kernel.
    for (; i < n; ++i) {
        if (!(t[i] >> 24)) continue;
        const uint32_t s = ToArgb(t[i]);
        Over(d[i], plain ? s : Modulate(s, cr, cg, cb, ca));
    }
}

// ---- AVX2 ------------------------------------------------------------------
// Eight pixels per step; the last one to seven pixels of a row are one more
// step through masked loads and stores (short rows, glyphs and slices, are
// common, and would otherwise run through the SSE2 and scalar tails). Lanes
// past the row read as zero: clear texels, which change nothing, and are not
// stored. The byte unpacks work within 128-bit halves, and the packs undo them
// the same way.

#define QD_AVX2 __attribute__((target("avx2")))

// Functions using 256-bit intrinsics need the QD_AVX2 attribute, because the build itself does not
// enable AVX2.
QD_AVX2 inline __m256i Div255y(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

QD_AVX2 inline __m256i Over2y(__m256i s, __m256i d) {
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    // Mask 0x88 takes lanes 3 and 7 of each 128-bit half from the 255s. These are the alpha lanes,
    // so this does the work of the and/or pair in Over2.
    const __m256i sf = _mm256_blend_epi16(a, _mm256_set1_epi16(255), 0x88);
    const __m256i inv = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return Div255y(_mm256_add_epi16(_mm256_mullo_epi16(s, sf), _mm256_mullo_epi16(d, inv)));
}

// Lanes [0, n) of eight, for n in 1..7.
QD_AVX2 inline __m256i TailMask(int n) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}
QD_AVX2 inline __m256i LoadTail(const uint32_t* p, __m256i mask) {
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), mask);
}
QD_AVX2 inline void StoreTail(uint32_t* p, __m256i mask, __m256i v) {
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), mask, v);
}

QD_AVX2 inline __m256i AlphaOf(__m256i v) {
    return _mm256_srli_epi32(v, 24);
}
QD_AVX2 inline bool AllClear(__m256i v) {
    // True when no alpha bit is set in any of the eight pixels; the mask ignores the colour bits.
    return _mm256_testz_si256(v, _mm256_set1_epi32(int(0xFF000000u)));
}
QD_AVX2 inline bool AllOpaque(__m256i v) {
    // All 32 byte bits set read as -1 in a signed int.
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(AlphaOf(v), _mm256_set1_epi32(255))) == -1;
}

QD_AVX2 inline __m256i Over8(__m256i sv, __m256i dv) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = Over2y(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero));
    const __m256i hi = Over2y(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero));
    return _mm256_packus_epi16(lo, hi);
}

QD_AVX2 void OverAvx2(uint32_t* d, const uint32_t* s, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        if (AllClear(sv)) continue;
        __m256i* dp = reinterpret_cast<__m256i*>(d + i);
        _mm256_storeu_si256(dp, AllOpaque(sv) ? sv : Over8(sv, _mm256_loadu_si256(dp)));
    }
    if (i == n) return;
    const __m256i mask = TailMask(n - i);
    const __m256i sv = LoadTail(s + i, mask);
    if (AllClear(sv)) return;
    StoreTail(d + i, mask, Over8(sv, LoadTail(d + i, mask)));
}

QD_AVX2 void OverConstantAvx2(uint32_t* d, uint32_t s, int n) {
    const uint32_t sa = s >> 24;
    if (sa == 0) return;
    if (sa == 255) {
        std::fill_n(d, n, s);
        return;
    }
    const __m256i zero = _mm256_setzero_si256(), k257 = _mm256_set1_epi16(257);
    const __m256i sPart = _mm256_broadcastsi128_si256(ConstantPart(s));
    const __m256i inv = _mm256_set1_epi16(short(255 - sa));
    auto blend = [&](__m256i dv) QD_AVX2 {
        const __m256i lo = _mm256_mulhi_epu16(
            _mm256_add_epi16(sPart, _mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, zero), inv)), k257);
        const __m256i hi = _mm256_mulhi_epu16(
            _mm256_add_epi16(sPart, _mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, zero), inv)), k257);
        return _mm256_packus_epi16(lo, hi);
    };
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i* dp = reinterpret_cast<__m256i*>(d + i);
        _mm256_storeu_si256(dp, blend(_mm256_loadu_si256(dp)));
    }
    if (i == n) return;
    const __m256i mask = TailMask(n - i);
    StoreTail(d + i, mask, blend(LoadTail(d + i, mask)));
}

QD_AVX2 void ShadeOverAvx2(uint32_t* d, const uint32_t* t, int n, const uint8_t tint[4]) {
    const uint32_t cr = tint[0], cg = tint[1], cb = tint[2], ca = tint[3];
    const bool plain = (cr & cg & cb & ca) == 255;
    const __m256i zero = _mm256_setzero_si256();
    // RGBA bytes to ARGB (B, G, R, A in memory) within each pixel.
    const __m256i swizzle = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3,
                                             6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    const __m256i tv16 = _mm256_setr_epi16(short(cb), short(cg), short(cr), short(ca), short(cb), short(cg),
                                           short(cr), short(ca), short(cb), short(cg), short(cr), short(ca),
                                           short(cb), short(cg), short(cr), short(ca));
    // Eight texels shaded over eight pixels (`dv` read only when needed).
    auto shade = [&](__m256i tv, bool opaque, auto readDestination) QD_AVX2 {
        const __m256i sv = _mm256_shuffle_epi8(tv, swizzle);
        if (plain && opaque) return sv;
        __m256i lo = _mm256_unpacklo_epi8(sv, zero), hi = _mm256_unpackhi_epi8(sv, zero);
        if (!plain) {
            lo = Div255y(_mm256_mullo_epi16(lo, tv16));
            hi = Div255y(_mm256_mullo_epi16(hi, tv16));
        }
        if (!opaque) {
            const __m256i dv = readDestination();
            lo = Over2y(lo, _mm256_unpacklo_epi8(dv, zero));
            hi = Over2y(hi, _mm256_unpackhi_epi8(dv, zero));
        }
        return _mm256_packus_epi16(lo, hi);
    };
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i tv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i));
        if (AllClear(tv)) continue;
        __m256i* dp = reinterpret_cast<__m256i*>(d + i);
        const bool opaque = ca == 255 && AllOpaque(tv);
        _mm256_storeu_si256(dp, shade(tv, opaque, [&]() QD_AVX2 { return _mm256_loadu_si256(dp); }));
    }
    if (i == n) return;
    const __m256i mask = TailMask(n - i);
    const __m256i tv = LoadTail(t + i, mask);
    if (AllClear(tv)) return;
    // The lanes past the row read as clear: never opaque, so always blended.
    StoreTail(d + i, mask, shade(tv, false, [&]() QD_AVX2 { return LoadTail(d + i, mask); }));
}
}  // namespace

PixelSpans PixelSpans::Sse2() {
    PixelSpans k;
    k.over = OverSse2;
    k.overConstant = OverConstantSse2;
    k.shadeOver = ShadeOverSse2;
    k.level = Level::Sse2;
    return k;
}

PixelSpans PixelSpans::Avx2() {
    // Running an AVX2 function on a processor without it would be an illegal instruction. The
    // caller gets the SSE2 table instead, and its level says so.
    if (!HasAvx2()) return Sse2();
    PixelSpans k;
    k.over = OverAvx2;
    k.overConstant = OverConstantAvx2;
    k.shadeOver = ShadeOverAvx2;
    k.level = Level::Avx2;
    return k;
}

bool PixelSpans::HasAvx2() {
    return __builtin_cpu_supports("avx2");
}

#endif  // __SSE2__
