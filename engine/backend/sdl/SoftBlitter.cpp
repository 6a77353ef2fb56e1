#include "engine/backend/sdl/SoftBlitter.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/assets/Texture.h"
#include "engine/backend/sdl/PixelMath.h"

using namespace pixel_math;

// A null target or another pixel format leaves _pixels null, so ok() is false and Blit returns at
// once. Only the raw pixel pointer is kept: the surface must outlive the blitter.
SoftBlitter::SoftBlitter(SDL_Surface* target, PixelSpans spans) : _spans(spans) {
    if (!target || target->format->format != SDL_PIXELFORMAT_ARGB8888) return;
    _pixels = static_cast<uint32_t*>(target->pixels);
    _width = target->w;
    _height = target->h;
    _stride = target->pitch / 4;
}

namespace {
// Every row of the texel range one value: sampled, each drawn row is one colour.
bool UniformRows(const SDL_Surface* tex, int sx, int sy, int sw, int sh) {
    for (int y = sy; y < sy + sh; ++y) {
        const auto* r = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(tex->pixels) +
                                                          size_t(y) * tex->pitch) +
                        sx;
        for (int x = 1; x < sw; ++x)
            if (r[x] != r[0]) return false;
    }
    return true;
}

// An RGBA texel as the straight-alpha ARGB pixel it blends as, tinted.
uint32_t Shade(uint32_t t, const uint8_t rgba[4]) {
    if (!(t >> 24)) return 0;
    const uint32_t c = ToArgb(t);
    if ((rgba[0] & rgba[1] & rgba[2] & rgba[3]) == 255) return c;
    return Modulate(c, rgba[0], rgba[1], rgba[2], rgba[3]);
}
}  // namespace

void SoftBlitter::Blit(const SDL_Surface* tex, int sx, int sy, int sw, int sh, float dx, float dy, float dw,
                       float dh, bool flipX, bool flipY, const uint8_t rgba[4], const BlitRect& clip) {
    Draw(tex, nullptr, sx, sy, sw, sh, dx, dy, dw, dh, flipX, flipY, rgba, clip);
}

void SoftBlitter::Blit(const Texture& texture, int sx, int sy, int sw, int sh, float dx, float dy, float dw,
                       float dh, bool flipX, bool flipY, const uint8_t rgba[4], const BlitRect& clip) {
    Draw(texture.surface(), &texture, sx, sy, sw, sh, dx, dy, dw, dh, flipX, flipY, rgba, clip);
}

void SoftBlitter::Draw(const SDL_Surface* tex, const Texture* source, int sx, int sy, int sw, int sh,
                       float dx, float dy, float dw, float dh, bool flipX, bool flipY, const uint8_t rgba[4],
                       const BlitRect& clip) {
    if (!_pixels || !tex || sw <= 0 || sh <= 0) return;
    if (sx < 0 || sy < 0 || sx + sw > tex->w || sy + sh > tex->h) {
        const int x0 = std::max(sx, 0), y0 = std::max(sy, 0);
        sw = std::min(sx + sw, tex->w) - x0;
        sh = std::min(sy + sh, tex->h) - y0;
        sx = x0;
        sy = y0;
        if (sw <= 0 || sh <= 0) return;
    }
    // Destination as whole pixels, the way SDL's software renderer takes a float rectangle,
    // except that the far edge is truncated as the near one is (not the size apart): quads
    // sharing an edge at a fraction of a pixel (the slices of a sprite being scaled) then
    // meet without a column or row left between them.
    const int X0 = static_cast<int>(dx), Y0 = static_cast<int>(dy);
    const int W = static_cast<int>(dx + dw) - X0, H = static_cast<int>(dy + dh) - Y0;
    if (W <= 0 || H <= 0) return;
    const int cx0 = std::max({X0, clip.x0, 0}), cx1 = std::min({X0 + W, clip.x1, _width});
    const int cy0 = std::max({Y0, clip.y0, 0}), cy1 = std::min({Y0 + H, clip.y1, _height});
    if (cx0 >= cx1 || cy0 >= cy1) return;

    if (rgba[3] == 0) return;
    const auto* texels = static_cast<const uint8_t*>(tex->pixels);
    const int pitch = tex->pitch;
    auto row = [&](int y) { return reinterpret_cast<const uint32_t*>(texels + size_t(y) * pitch) + sx; };
    const int n = cx1 - cx0;

    if (sw == W && sh == H && !flipX) {
        // Texel for texel.
        for (int y = cy0; y < cy1; ++y) {
            const uint32_t* src = row(sy + (flipY ? (H - 1 - (y - Y0)) : (y - Y0))) + (cx0 - X0);
            _spans.shadeOver(_pixels + size_t(y) * _stride + cx0, src, n, rgba);
        }
        return;
    }

    // Scaled (or mirrored), from a Texture: resampled once into a kept image of
    // the texels (the tint applied as they are blended), the same pixels.
    if (source) {
        const ScaledImages::Key key{
            source, source->version(), sx, sy, sw, sh, W, H, (flipX ? 1 : 0) | (flipY ? 2 : 0)};
        bool fill = false;
        ScaledImages::Image* image = _images.Find(key, *source, fill);
        if (image && fill) {
            if (UniformRows(tex, sx, sy, sw, sh)) {
                _images.Skip(*image);
                image = nullptr;
            } else if (!_images.Reserve(*image)) {
                image = nullptr;
            } else {
                ScaledRows(tex, sx, sy, sw, sh, X0, Y0, W, H, flipX, flipY, nullptr, X0, X0 + W, Y0, Y0 + H,
                           image->texels.data(), W, false);
                _images.Filled(*image);
            }
        }
        if (image) {
            for (int y = cy0; y < cy1; ++y) {
                const uint32_t* r = image->row(y - Y0);
                uint32_t* d = _pixels + size_t(y) * _stride + cx0;
                if (image->uniformRow(y - Y0))
                    _spans.overConstant(d, Shade(r[0], rgba), n);
                else
                    _spans.shadeOver(d, r + (cx0 - X0), n, rgba);
            }
            return;
        }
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
                    _spans.overConstant(d, r[0], n);
                else
                    _spans.over(d, r + (cx0 - X0), n);
            }
            return;
        }
    }
    ScaledRows(tex, sx, sy, sw, sh, X0, Y0, W, H, flipX, flipY, rgba, cx0, cx1, cy0, cy1,
               _pixels + size_t(cy0) * _stride + cx0, _stride, true);
}

void SoftBlitter::Fill(const BlitRect& rect, uint32_t argb) {
    const int x0 = std::max(rect.x0, 0), x1 = std::min(rect.x1, _width);
    const int y0 = std::max(rect.y0, 0), y1 = std::min(rect.y1, _height);
    if (x1 <= x0) return;
    for (int y = y0; y < y1; ++y) std::fill_n(_pixels + size_t(y) * _stride + x0, x1 - x0, argb);
}

void SoftBlitter::BeginFrame() {
    _images.NextFrame();
    _scaledCount = 0;
    _scaledPixels = 0;
}

// Looks through this frame's entries and appends a new one when none matches. The pointer leads
// into _scaled, which a later call may resize, so it must not be held across calls.
SoftBlitter::Scaled* SoftBlitter::FindScaled(const SDL_Surface* tex, int sx, int sy, int sw, int sh, int W,
                                             int H, bool flipX, bool flipY, const uint8_t rgba[4]) {
    uint32_t color;
    // The packed value is only compared with others packed the same way, so byte order has no
    // effect.
    std::memcpy(&color, rgba, 4);
    const int flips = (flipX ? 1 : 0) | (flipY ? 2 : 0);
    for (size_t i = 0; i < _scaledCount; ++i) {
        Scaled& e = _scaled[i];
        if (e.texture == tex && e.sx == sx && e.sy == sy && e.sw == sw && e.sh == sh && e.w == W &&
            e.h == H && e.flips == flips && e.color == color)
            return &e;
    }
    // With the table full the caller gets null and draws the quad directly.
    if (_scaledCount == kMostScaled) return nullptr;
    if (_scaled.size() <= _scaledCount) _scaled.resize(_scaledCount + 1);
    Scaled& e = _scaled[_scaledCount++];
    e.texture = tex;
    e.sx = sx, e.sy = sy, e.sw = sw, e.sh = sh, e.w = W, e.h = H;
    e.flips = flips;
    e.color = color;
    e.uses = 0;
    // A reused slot may still hold an earlier frame's pixels; ready = false keeps Blit from
    // blending them.
    e.ready = false;
    return &e;
}

void SoftBlitter::ScaledRows(const SDL_Surface* tex, int sx, int sy, int sw, int sh, int X0, int Y0, int W,
                             int H, bool flipX, bool flipY, const uint8_t* rgba, int cx0, int cx1, int cy0,
                             int cy1, uint32_t* out, int outStride, bool blend) {
    const bool raw = rgba == nullptr;
    static constexpr uint8_t kWhite[4] = {255, 255, 255, 255};
    if (raw) rgba = kWhite;
    const uint32_t cr = rgba[0], cg = rgba[1], cb = rgba[2], ca = rgba[3];
    const bool plain = cr == 255 && cg == 255 && cb == 255 && ca == 255;
    const auto* texels = static_cast<const uint8_t*>(tex->pixels);
    const int pitch = tex->pitch;
    auto row = [&](int y) { return reinterpret_cast<const uint32_t*>(texels + size_t(y) * pitch) + sx; };
    const int n = cx1 - cx0;
    // Scaled (or mirrored): bilinear at pixel centres, 8 fractional bits,
    // clamped to the range. A destination row mixed from source rows of one
    // texel value each is one colour, found without mixing the row; one whose
    // mixed source row equals the last one reuses its shaded line.
    auto position = [](int i, int count, int src) {
        const int64_t p = ((int64_t(2 * i + 1) * src * 256) / (2 * count)) - 128;
        return static_cast<int>(std::clamp<int64_t>(p, 0, int64_t(src - 1) * 256));
    };
    _rowKinds.assign(size_t(sh), RowKind::Unknown);
    auto uniformRow = [&](int ty) {
        RowKind& k = _rowKinds[size_t(ty)];
        if (k == RowKind::Unknown) {
            const uint32_t* r = row(sy + ty);
            k = std::all_of(r + 1, r + sw, [&](uint32_t t) { return t == r[0]; }) ? RowKind::Uniform
                                                                                  : RowKind::Mixed;
        }
        return k == RowKind::Uniform;
    };
    auto shade = [&](uint32_t t) {
        if (raw) return t;
        const uint32_t c = ToArgb(t);
        return !(t >> 24) ? 0 : plain ? c : Modulate(c, cr, cg, cb, ca);
    };
    bool haveColumns = false;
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
        if (uniformRow(ty0) && (fy == 0 || uniformRow(ty1))) {
            uniform = true;
            constant = shade(fy ? Lerp(r0[0], r1[0], fy) : r0[0]);
            haveLine = false;  // _previous no longer holds the line's source
        } else {
            for (int i = 0; i < sw; ++i) _source[size_t(i)] = fy ? Lerp(r0[i], r1[i], fy) : r0[i];
            if (!haveLine || std::memcmp(_source.data(), _previous.data(), size_t(sw) * 4) != 0) {
                haveLine = true;
                _previous.swap(_source);
                const uint32_t* src = _previous.data();
                // A row of one texel value stays that value under any mix of its texels.
                uniform = std::all_of(src, src + sw, [&](uint32_t t) { return t == src[0]; });
                if (uniform) constant = shade(src[0]);
                if (!uniform && !haveColumns) {
                    _columns.resize(size_t(n));
                    for (int x = cx0; x < cx1; ++x) {
                        const int i = x - X0;
                        _columns[size_t(x - cx0)] = position(flipX ? W - 1 - i : i, W, sw);
                    }
                    haveColumns = true;
                }
                for (int i = 0; i < n && !uniform; ++i) {
                    const int px = _columns[size_t(i)];
                    const int tx0 = px >> 8, tx1 = std::min(tx0 + 1, sw - 1);
                    const uint32_t fx = static_cast<uint32_t>(px & 255);
                    _line[size_t(i)] = shade(fx ? Lerp(src[tx0], src[tx1], fx) : src[tx0]);
                }
            }
        }
        uint32_t* d = out + size_t(y - cy0) * outStride;
        if (blend && uniform)
            _spans.overConstant(d, constant, n);
        else if (blend)
            _spans.over(d, _line.data(), n);
        else if (uniform)
            std::fill_n(d, n, constant);
        else
            std::memcpy(d, _line.data(), size_t(n) * 4);
    }
}
