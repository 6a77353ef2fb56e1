/*
 * Scales a frame into a box of another surface by bilinear sampling, using tap tables worked out
 * beforehand. SetLayout must run first: it fills one table for the box's columns and one for its
 * rows, and Put refuses a frame whose size differs from the layout's. Put turns a frame rectangle
 * into the box pixels it affects, then looks each one up by its position in the box, so the result
 * does not depend on which part was asked for.
 */
#include "engine/backend/sdl/SurfaceScaler.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace {
// Two 8-bit lanes at a time: a + (b - a) * f / 256 for f in 0..256.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {
    // The weights add up to 256, so a lane reaches at most 255 * 256 and cannot spill into its
    // neighbour. Alpha and green are shifted down before multiplying, which leaves their products
    // already in place.
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & 0xFF00FFu) * g + (b & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
    const uint32_t ag = (((a >> 8) & 0xFF00FFu) * g + ((b >> 8) & 0xFF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

bool IsXrgb(const SDL_PixelFormat* f) {
    return f->BytesPerPixel == 4 && f->Rmask == 0xFF0000u && f->Gmask == 0xFF00u && f->Bmask == 0xFFu;
}

// Red and blue the other way round: the byte order of a page's canvas pixels.
bool IsXbgr(const SDL_PixelFormat* f) {
    return f->BytesPerPixel == 4 && f->Rmask == 0xFFu && f->Gmask == 0xFF00u && f->Bmask == 0xFF0000u;
}

inline uint32_t SwapRedBlue(uint32_t v) {
    return (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
}
}  // namespace

void SurfaceScaler::Map(std::vector<Tap>& taps, int boxSize, int frameSize) {
    taps.resize(size_t(std::max(boxSize, 0)));
    // From 720 texels to 1080 pixels, pixel 1 gives 256 - 128 = 128, halfway between texels 0 and
    // 1; pixel 2 gives 426 - 128 = 298, texel 1 with fraction 42.
    for (int i = 0; i < boxSize; ++i) {
        // Pixel centres onto pixel centres, in 1/256 of a texel, clamped to the frame.
        const int64_t p = (int64_t(2 * i + 1) * frameSize * 256) / (2 * int64_t(boxSize)) - 128;
        // Pixel 0 of that example comes to -43 and is held at 0. The upper bound leaves the last
        // texel with fraction 0.
        const int q = static_cast<int>(std::clamp<int64_t>(p, 0, int64_t(frameSize - 1) * 256));
        taps[size_t(i)] = Tap{q >> 8, uint32_t(q & 255)};
    }
}

void SurfaceScaler::SetLayout(int frameWidth, int frameHeight, int boxX, int boxY, int boxWidth,
                              int boxHeight) {
    if (frameWidth == _frameW && frameHeight == _frameH && boxX == _boxX && boxY == _boxY &&
        boxWidth == _boxW && boxHeight == _boxH)
        return;
    _frameW = frameWidth;
    _frameH = frameHeight;
    _boxX = boxX;
    _boxY = boxY;
    _boxW = boxWidth;
    _boxH = boxHeight;
    Map(_columns, _boxW, _frameW);
    Map(_rows, _boxH, _frameH);
}

bool SurfaceScaler::Put(const SDL_Surface* frame, SDL_Surface* dst, const DamageRect& part,
                        SDL_Rect& out) const {
    out = SDL_Rect{0, 0, 0, 0};
    if (!frame || !dst || _boxW <= 0 || _boxH <= 0 || frame->w != _frameW || frame->h != _frameH)
        return false;
    // The destination pixels whose two taps reach into the part, inside the box and the surface.
    auto reach = [](int lo, int hi, int frameSize, int boxSize, int& a, int& b) {
        // Widened by a texel on each side, since a pixel also blends the texel after its first.
        // With 720 texels over 1080 pixels, part 100 to 110 gives pixels 148 to 167.
        a = static_cast<int>(std::floor(double(lo - 1) * boxSize / frameSize));
        b = static_cast<int>(std::ceil(double(hi + 1) * boxSize / frameSize));
        a = std::max(a, 0);
        b = std::min(b, boxSize);
    };
    int bx0, bx1, by0, by1;
    reach(part.x0, part.x1, _frameW, _boxW, bx0, bx1);
    reach(part.y0, part.y1, _frameH, _boxH, by0, by1);
    // A box may start outside the surface: with _boxX at -40, the first box column drawn is 40,
    // which lands on surface column 0.
    bx0 = std::max(bx0, -_boxX), by0 = std::max(by0, -_boxY);
    bx1 = std::min(bx1, dst->w - _boxX), by1 = std::min(by1, dst->h - _boxY);
    if (bx0 >= bx1 || by0 >= by1) return true;
    out = SDL_Rect{_boxX + bx0, _boxY + by0, bx1 - bx0, by1 - by0};
    if (frame->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    const bool swap = IsXbgr(dst->format);
    if (!swap && !IsXrgb(dst->format)) {
        // Some other layout: SDL converts (nearest texel; not the case on X11 or the dummy driver).
        SDL_Rect whole{_boxX, _boxY, _boxW, _boxH};
        SDL_Rect clip = out;
        // The clip limits the write to the part while the blit still maps the whole frame to the
        // whole box, keeping the scale the same for every part.
        SDL_SetClipRect(dst, &clip);
        const int rc = SDL_BlitScaled(const_cast<SDL_Surface*>(frame), nullptr, dst, &whole);
        SDL_SetClipRect(dst, nullptr);
        return rc == 0;
    }
    const bool locked = SDL_MUSTLOCK(dst) && SDL_LockSurface(dst) == 0;
    const auto* src = static_cast<const uint8_t*>(frame->pixels);
    const int n = bx1 - bx0;
    for (int y = by0; y < by1; ++y) {
        const Tap row = _rows[size_t(y)];
        const auto* r0 = reinterpret_cast<const uint32_t*>(src + size_t(row.index) * frame->pitch);
        // The last row has no successor, so it is paired with itself.
        const auto* r1 = reinterpret_cast<const uint32_t*>(
            src + size_t(std::min(row.index + 1, _frameH - 1)) * frame->pitch);
        auto* d =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + size_t(_boxY + y) * dst->pitch) +
            _boxX + bx0;
        const Tap* cols = _columns.data() + bx0;
        for (int i = 0; i < n; ++i) {
            const Tap c = cols[i];
            const int x1 = std::min(c.index + 1, _frameW - 1);
            uint32_t top = c.fraction ? Lerp(r0[c.index], r0[x1], c.fraction) : r0[c.index];
            if (row.fraction) {
                const uint32_t bottom = c.fraction ? Lerp(r1[c.index], r1[x1], c.fraction) : r1[c.index];
                top = Lerp(top, bottom, row.fraction);
            }
            // Channels are swapped after blending, as both taps are in the frame's order; alpha is
            // forced opaque.
            d[i] = (swap ? SwapRedBlue(top) : top) | 0xFF000000u;
        }
    }
    if (locked) SDL_UnlockSurface(dst);
    return true;
}

void SurfaceScaler::ClearBars(SDL_Surface* dst) const {
    if (!dst) return;
    const Uint32 black = SDL_MapRGB(dst->format, 0, 0, 0);
    // The top and bottom bars span the full width and the side bars only the box's height, so they
    // do not overlap. A box reaching past an edge gives a size of 0 there, which the loop skips.
    const SDL_Rect bars[4] = {{0, 0, dst->w, std::max(0, _boxY)},
                              {0, _boxY + _boxH, dst->w, std::max(0, dst->h - _boxY - _boxH)},
                              {0, _boxY, std::max(0, _boxX), _boxH},
                              {_boxX + _boxW, _boxY, std::max(0, dst->w - _boxX - _boxW), _boxH}};
    for (const SDL_Rect& r : bars)
        if (r.w > 0 && r.h > 0) SDL_FillRect(dst, &r, black);
}
