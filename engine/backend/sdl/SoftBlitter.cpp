#include "engine/backend/sdl/SoftBlitter.h"

#include <SDL.h>
#include <emmintrin.h>

#include <algorithm>
#include <cstring>

// Pixels are blended four at a time with SSE2 (part of every x86-64), as
// 16-bit lanes: x / 255 is (x + 128 + ((x + 128) >> 8)) >> 8, exact for the
// products of two bytes.
namespace {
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

inline __m128i Div255x(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two pixels as 16-bit lanes (B, G, R, A each), source over destination.
inline __m128i Over2(__m128i s, __m128i d) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    // The alpha lane takes the source alpha whole: sa + da * (255 - sa) / 255.
    const __m128i sf = _mm_or_si128(_mm_and_si128(a, colourLanes), alphaLanes);
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return Div255x(_mm_add_epi16(_mm_mullo_epi16(s, sf), _mm_mullo_epi16(d, inv)));
}

// Four source pixels, already ARGB, over four destination pixels.
inline __m128i Over4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = Over2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = Over2(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    return _mm_packus_epi16(lo, hi);
}

// Swizzles four RGBA texels to ARGB and modulates them by `tint` (16-bit lanes
// B, G, R, A twice) unless `plain`.
inline __m128i Shade4(__m128i t, __m128i tint, bool plain) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = _mm_unpacklo_epi8(t, zero), hi = _mm_unpackhi_epi8(t, zero);
    lo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
    hi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
    if (!plain) {
        lo = Div255x(_mm_mullo_epi16(lo, tint));
        hi = Div255x(_mm_mullo_epi16(hi, tint));
    }
    return _mm_packus_epi16(lo, hi);
}

inline int AlphaMask(__m128i v) {
    // One bit per pixel: its alpha byte is not 0 / is 255.
    return _mm_movemask_epi8(v) & 0x8888;
}

// d[i] = s[i] over d[i] for already shaded ARGB pixels.
void OverLine(uint32_t* d, const uint32_t* s, int n) {
    int i = 0;
    const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi8(-1);
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i alpha = _mm_srli_epi32(sv, 24);
        const int none = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero));
        if (none == 0xFFFF) continue;
        const int full = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_srli_epi32(ones, 24)));
        if (full == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
            continue;
        }
        __m128i* dp = reinterpret_cast<__m128i*>(d + i);
        _mm_storeu_si128(dp, Over4(sv, _mm_loadu_si128(dp)));
    }
    for (; i < n; ++i) Over(d[i], s[i]);
}

// d[i] = s over d[i] for one shaded ARGB colour (a uniform stretch of texels).
void OverConstant(uint32_t* d, uint32_t s, int n) {
    const uint32_t sa = s >> 24;
    if (sa == 0) return;
    if (sa == 255) {
        std::fill_n(d, n, s);
        return;
    }
    // The source half of Over2 is the same for every pixel: s * (a, a, a, 255).
    const __m128i zero = _mm_setzero_si128();
    const __m128i s16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(s)), zero);
    const __m128i a = _mm_set1_epi16(short(sa));
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i sf = _mm_or_si128(_mm_and_si128(a, colourLanes), _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
    const __m128i sPart = _mm_mullo_epi16(s16, sf);
    const __m128i inv = _mm_set1_epi16(short(255 - sa));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i* dp = reinterpret_cast<__m128i*>(d + i);
        const __m128i dv = _mm_loadu_si128(dp);
        const __m128i lo = Div255x(_mm_add_epi16(sPart, _mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), inv)));
        const __m128i hi = Div255x(_mm_add_epi16(sPart, _mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), inv)));
        _mm_storeu_si128(dp, _mm_packus_epi16(lo, hi));
    }
    for (; i < n; ++i) Over(d[i], s);
}

// d[i] = shade(t[i]) over d[i] for RGBA texels.
void ShadeOverLine(uint32_t* d, const uint32_t* t, int n, __m128i tint, bool plain, uint32_t cr, uint32_t cg,
                   uint32_t cb, uint32_t ca) {
    int i = 0;
    const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi8(-1);
    for (; i + 4 <= n; i += 4) {
        const __m128i tv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        const __m128i alpha = _mm_srli_epi32(tv, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
        const __m128i sv = Shade4(tv, tint, plain);
        __m128i* dp = reinterpret_cast<__m128i*>(d + i);
        if (plain && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_srli_epi32(ones, 24))) == 0xFFFF) {
            _mm_storeu_si128(dp, sv);
            continue;
        }
        _mm_storeu_si128(dp, Over4(sv, _mm_loadu_si128(dp)));
    }
    for (; i < n; ++i) {
        if (!(t[i] >> 24)) continue;
        const uint32_t s = ToArgb(t[i]);
        Over(d[i], plain ? s : Modulate(s, cr, cg, cb, ca));
    }
}
}  // namespace

SoftBlitter::SoftBlitter(SDL_Surface* target) {
    if (!target || target->format->format != SDL_PIXELFORMAT_ARGB8888) return;
    _pixels = static_cast<uint32_t*>(target->pixels);
    _width = target->w;
    _height = target->h;
    _stride = target->pitch / 4;
}

void SoftBlitter::Blit(const SDL_Surface* tex, int sx, int sy, int sw, int sh, float dx, float dy, float dw,
                       float dh, bool flipX, bool flipY, const uint8_t rgba[4], const BlitRect& clip) {
    if (!_pixels || !tex || sw <= 0 || sh <= 0) return;
    if (sx < 0 || sy < 0 || sx + sw > tex->w || sy + sh > tex->h) {
        const int x0 = std::max(sx, 0), y0 = std::max(sy, 0);
        sw = std::min(sx + sw, tex->w) - x0;
        sh = std::min(sy + sh, tex->h) - y0;
        sx = x0;
        sy = y0;
        if (sw <= 0 || sh <= 0) return;
    }
    // Destination as whole pixels, the way SDL's software renderer takes a float rectangle.
    const int X0 = static_cast<int>(dx), Y0 = static_cast<int>(dy);
    const int W = static_cast<int>(dw), H = static_cast<int>(dh);
    if (W <= 0 || H <= 0) return;
    const int cx0 = std::max({X0, clip.x0, 0}), cx1 = std::min({X0 + W, clip.x1, _width});
    const int cy0 = std::max({Y0, clip.y0, 0}), cy1 = std::min({Y0 + H, clip.y1, _height});
    if (cx0 >= cx1 || cy0 >= cy1) return;

    const uint32_t cr = rgba[0], cg = rgba[1], cb = rgba[2], ca = rgba[3];
    if (ca == 0) return;
    const bool plain = cr == 255 && cg == 255 && cb == 255 && ca == 255;
    const __m128i tint =
        _mm_set_epi16(short(ca), short(cr), short(cg), short(cb), short(ca), short(cr), short(cg), short(cb));
    const auto* texels = static_cast<const uint8_t*>(tex->pixels);
    const int pitch = tex->pitch;
    auto row = [&](int y) { return reinterpret_cast<const uint32_t*>(texels + size_t(y) * pitch) + sx; };
    const int n = cx1 - cx0;

    if (sw == W && sh == H && !flipX) {
        // Texel for texel.
        for (int y = cy0; y < cy1; ++y) {
            const uint32_t* src = row(sy + (flipY ? (H - 1 - (y - Y0)) : (y - Y0))) + (cx0 - X0);
            ShadeOverLine(_pixels + size_t(y) * _stride + cx0, src, n, tint, plain, cr, cg, cb, ca);
        }
        return;
    }

    // Scaled (or mirrored). A quad drawn more than once in a frame at the same
    // size, from the same texels and in the same colour (a row of equal
    // sprites) is shaded once into a kept image; later copies only blend it.
    if (int64_t(W) * H <= kMostCachedPixels) {
        Scaled* e = FindScaled(tex, sx, sy, sw, sh, W, H, flipX, flipY, rgba);
        if (e && !e->ready && e->uses > 0 && _scaledPixels + size_t(W) * H <= kScaledBudget) {
            e->pixels.resize(size_t(W) * H);
            ScaledRows(tex, sx, sy, sw, sh, X0, Y0, W, H, flipX, flipY, rgba, X0, X0 + W, Y0, Y0 + H,
                       e->pixels.data(), W, false);
            // Rows of one colour blend faster as that colour.
            e->uniformRows.resize(size_t(H));
            for (int j = 0; j < H; ++j) {
                const uint32_t* r = e->pixels.data() + size_t(j) * W;
                e->uniformRows[size_t(j)] = std::all_of(r, r + W, [&](uint32_t p) { return p == r[0]; });
            }
            e->ready = true;
            _scaledPixels += size_t(W) * H;
        }
        if (e) ++e->uses;
        if (e && e->ready) {
            for (int y = cy0; y < cy1; ++y) {
                const uint32_t* r = e->pixels.data() + size_t(y - Y0) * W;
                uint32_t* d = _pixels + size_t(y) * _stride + cx0;
                if (e->uniformRows[size_t(y - Y0)])
                    OverConstant(d, r[0], n);
                else
                    OverLine(d, r + (cx0 - X0), n);
            }
            return;
        }
    }
    ScaledRows(tex, sx, sy, sw, sh, X0, Y0, W, H, flipX, flipY, rgba, cx0, cx1, cy0, cy1,
               _pixels + size_t(cy0) * _stride + cx0, _stride, true);
}

void SoftBlitter::BeginFrame() {
    _scaledCount = 0;
    _scaledPixels = 0;
}

SoftBlitter::Scaled* SoftBlitter::FindScaled(const SDL_Surface* tex, int sx, int sy, int sw, int sh, int W,
                                             int H, bool flipX, bool flipY, const uint8_t rgba[4]) {
    uint32_t color;
    std::memcpy(&color, rgba, 4);
    const int flips = (flipX ? 1 : 0) | (flipY ? 2 : 0);
    for (size_t i = 0; i < _scaledCount; ++i) {
        Scaled& e = _scaled[i];
        if (e.texture == tex && e.sx == sx && e.sy == sy && e.sw == sw && e.sh == sh && e.w == W &&
            e.h == H && e.flips == flips && e.color == color)
            return &e;
    }
    if (_scaledCount == kMostScaled) return nullptr;
    if (_scaled.size() <= _scaledCount) _scaled.resize(_scaledCount + 1);
    Scaled& e = _scaled[_scaledCount++];
    e.texture = tex;
    e.sx = sx, e.sy = sy, e.sw = sw, e.sh = sh, e.w = W, e.h = H;
    e.flips = flips;
    e.color = color;
    e.uses = 0;
    e.ready = false;
    return &e;
}

void SoftBlitter::ScaledRows(const SDL_Surface* tex, int sx, int sy, int sw, int sh, int X0, int Y0, int W,
                             int H, bool flipX, bool flipY, const uint8_t rgba[4], int cx0, int cx1, int cy0,
                             int cy1, uint32_t* out, int outStride, bool blend) {
    const uint32_t cr = rgba[0], cg = rgba[1], cb = rgba[2], ca = rgba[3];
    const bool plain = cr == 255 && cg == 255 && cb == 255 && ca == 255;
    const auto* texels = static_cast<const uint8_t*>(tex->pixels);
    const int pitch = tex->pitch;
    auto row = [&](int y) { return reinterpret_cast<const uint32_t*>(texels + size_t(y) * pitch) + sx; };
    const int n = cx1 - cx0;
    // Scaled (or mirrored): bilinear at pixel centres, 8 fractional bits,
    // clamped to the range. A destination row whose mixed source row equals
    // the last one (a stretch of uniform rows) reuses its shaded line.
    auto position = [](int i, int count, int src) {
        const int64_t p = ((int64_t(2 * i + 1) * src * 256) / (2 * count)) - 128;
        return static_cast<int>(std::clamp<int64_t>(p, 0, int64_t(src - 1) * 256));
    };
    _columns.resize(size_t(n));
    for (int x = cx0; x < cx1; ++x) {
        const int i = x - X0;
        _columns[size_t(x - cx0)] = position(flipX ? W - 1 - i : i, W, sw);
    }
    _source.resize(size_t(sw));
    _previous.resize(size_t(sw));
    _line.resize(size_t(n));
    bool haveLine = false, uniform = false;
    uint32_t constant = 0;  // the shaded line's one colour when uniform
    for (int y = cy0; y < cy1; ++y) {
        const int j = flipY ? H - 1 - (y - Y0) : y - Y0;
        const int py = position(j, H, sh);
        const int ty0 = py >> 8, ty1 = std::min(ty0 + 1, sh - 1);
        const uint32_t fy = static_cast<uint32_t>(py & 255);
        const uint32_t* r0 = row(sy + ty0);
        const uint32_t* r1 = row(sy + ty1);
        for (int i = 0; i < sw; ++i) _source[size_t(i)] = fy ? Lerp(r0[i], r1[i], fy) : r0[i];
        if (!haveLine || std::memcmp(_source.data(), _previous.data(), size_t(sw) * 4) != 0) {
            haveLine = true;
            _previous.swap(_source);
            const uint32_t* src = _previous.data();
            // A row of one texel value stays that value under any mix of its texels.
            uniform = std::all_of(src, src + sw, [&](uint32_t t) { return t == src[0]; });
            if (uniform) {
                const uint32_t t = src[0], c = ToArgb(t);
                constant = !(t >> 24) ? 0 : plain ? c : Modulate(c, cr, cg, cb, ca);
            }
            for (int i = 0; i < n && !uniform; ++i) {
                const int px = _columns[size_t(i)];
                const int tx0 = px >> 8, tx1 = std::min(tx0 + 1, sw - 1);
                const uint32_t fx = static_cast<uint32_t>(px & 255);
                const uint32_t t = fx ? Lerp(src[tx0], src[tx1], fx) : src[tx0];
                const uint32_t s = ToArgb(t);
                _line[size_t(i)] = !(t >> 24) ? 0 : plain ? s : Modulate(s, cr, cg, cb, ca);
            }
        }
        uint32_t* d = out + size_t(y - cy0) * outStride;
        if (blend && uniform)
            OverConstant(d, constant, n);
        else if (blend)
            OverLine(d, _line.data(), n);
        else if (uniform)
            std::fill_n(d, n, constant);
        else
            std::memcpy(d, _line.data(), size_t(n) * 4);
    }
}
