/*
 * Rasterises distance-based shapes into straight-alpha float pixels, then layers, adjusts and
 * exports the result. A fill samples the shape at pixel centres, turns the distance into coverage
 * and passes it to Blend; the Draw functions composite one canvas onto another through that same
 * function, so its bounds test clips them too. Erase and Clip change alpha alone and leave the
 * colour underneath. Values stay floating point until ToRgba8 clamps and rounds them, which
 * SavePng does just before writing.
 */
#include "tools/assetgen/Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetgen {
namespace {

constexpr float kPi = 3.14159265358979f;

struct PixelSpan {
    int x0, y0, x1, y1;
};

// The end is excluded: bounds from 10 to 20 grown by 1.5 give x0 = floor(8.5) = 8 and x1 =
// ceil(21.5) + 1 = 23, so pixels 8 to 22 are visited. A shape lying off the canvas ends with x1 <=
// x0 and the loops do nothing.
PixelSpan SpanOf(const Bounds& b, int w, int h, float grow) {
    return {std::max(0, int(std::floor(b.x0 - grow))), std::max(0, int(std::floor(b.y0 - grow))),
            std::min(w, int(std::ceil(b.x1 + grow)) + 1), std::min(h, int(std::ceil(b.y1 + grow)) + 1)};
}

// e0 must be below e1, because their difference is the divisor.
float SmoothStep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

Canvas::Canvas(int width, int height) : _width(width), _height(height), _pixels(size_t(width) * height) {}

void Canvas::Blend(int x, int y, const Color& c, float coverage) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    float sa = c.a * coverage;
    if (sa <= 0) return;
    Color& d = At(x, y);
    // Straight alpha needs the later division by oa. White at half coverage over opaque black
    // gives sa = 0.5, k = 0.5, oa = 1 and channels of 0.5; over an empty pixel k is 0 and the
    // colour of c arrives undiluted.
    float oa = sa + d.a * (1 - sa);
    if (oa <= 0) return;
    float k = d.a * (1 - sa);
    d.r = (c.r * sa + d.r * k) / oa;
    d.g = (c.g * sa + d.g * k) / oa;
    d.b = (c.b * sa + d.b * k) / oa;
    d.a = oa;
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float opacity) {
    if (shape.empty()) return;
    PixelSpan s = SpanOf(shape.bounds(), _width, _height, 1.5f);
    for (int y = s.y0; y < s.y1; ++y) {
        for (int x = s.x0; x < s.x1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // A centre half a pixel or more inside is fully covered, one exactly on the edge gets
            // 0.5, and one half a pixel outside gets 0.
            float cov = std::clamp(0.5f - shape(px, py), 0.0f, 1.0f);
            if (cov > 0) Blend(x, y, paint(px, py), cov * opacity);
        }
    }
}

void Canvas::FillSoft(const Shape& shape, const Paint& paint, float softness, float opacity) {
    if (shape.empty()) return;
    PixelSpan s = SpanOf(shape.bounds(), _width, _height, softness + 1.5f);
    for (int y = s.y0; y < s.y1; ++y) {
        for (int x = s.x0; x < s.x1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // Coverage is 0.5 on the edge and reaches 1 at softness pixels inside, so a shape with
            // no point that deep stays partly transparent even at its middle.
            float cov = 1.0f - SmoothStep(-softness, softness, shape(px, py));
            if (cov > 0) Blend(x, y, paint(px, py), cov * opacity);
        }
    }
}

void Canvas::Erase(const Shape& shape) {
    PixelSpan s = SpanOf(shape.bounds(), _width, _height, 1.5f);
    for (int y = s.y0; y < s.y1; ++y) {
        for (int x = s.x0; x < s.x1; ++x) {
            float cov = std::clamp(0.5f - shape(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
            At(x, y).a *= (1 - cov);
        }
    }
}

// Visits the whole canvas, not just the shape's bounds, because the pixels outside those bounds
// are the ones that must be cleared.
void Canvas::Clip(const Shape& shape) {
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            float cov = std::clamp(0.5f - shape(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
            At(x, y).a *= cov;
        }
    }
}

void Canvas::Draw(const Canvas& src, int dx, int dy, float opacity) {
    for (int y = 0; y < src._height; ++y) {
        for (int x = 0; x < src._width; ++x) {
            const Color& c = src.At(x, y);
            if (c.a > 0) Blend(x + dx, y + dy, c, opacity);
        }
    }
}

void Canvas::DrawSilhouette(const Canvas& src, int dx, int dy, const Color& color) {
    for (int y = 0; y < src._height; ++y) {
        for (int x = 0; x < src._width; ++x) {
            float a = src.At(x, y).a;
            if (a > 0) Blend(x + dx, y + dy, color, a);
        }
    }
}

Color Canvas::SampleBilinearPremultiplied(float x, float y) const {
    // Pixel centres lie at .5, so x = 2.5 becomes 2 with fx = 0 and reads column 2 alone.
    // Neighbours outside the canvas add nothing, which fades the border towards transparent.
    x -= 0.5f;
    y -= 0.5f;
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - x0, fy = y - y0;
    Color acc;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            int sx = x0 + i, sy = y0 + j;
            if (sx < 0 || sy < 0 || sx >= _width || sy >= _height) continue;
            float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            const Color& c = At(sx, sy);
            acc.r += c.r * c.a * w;
            acc.g += c.g * c.a * w;
            acc.b += c.b * c.a * w;
            acc.a += c.a * w;
        }
    }
    return acc;
}

// Maps each target pixel back into the source, which leaves no holes when enlarging. The scale
// must not be zero, as the offsets are divided by it.
void Canvas::DrawTransformed(const Canvas& src, float cx, float cy, float scale, float rotationDeg,
                             float opacity) {
    float rad = rotationDeg * kPi / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    float hw = src._width * scale / 2, hh = src._height * scale / 2;
    // Half the diagonal covers the source at any rotation; the extra 2 pixels leave room for the
    // filtered edge.
    float ext = std::sqrt(hw * hw + hh * hh) + 2;
    int x0 = std::max(0, int(cx - ext)), x1 = std::min(_width, int(cx + ext) + 1);
    int y0 = std::max(0, int(cy - ext)), y1 = std::min(_height, int(cy + ext) + 1);
    // Supersample 2x2 when shrinking a lot so edges stay smooth.
    int ss = scale < 0.6f ? 3 : (scale < 0.9f ? 2 : 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Color acc;
            // A scale below 0.6 takes 3x3 samples, one below 0.9 takes 2x2, and anything larger
            // takes one at the pixel centre.
            for (int j = 0; j < ss; ++j) {
                for (int i = 0; i < ss; ++i) {
                    float dx = x + (i + 0.5f) / ss - cx, dy = y + (j + 0.5f) / ss - cy;
                    float ux = (dx * c + dy * s) / scale + src._width / 2.0f;
                    float uy = (-dx * s + dy * c) / scale + src._height / 2.0f;
                    Color p = src.SampleBilinearPremultiplied(ux, uy);
                    acc.r += p.r;
                    acc.g += p.g;
                    acc.b += p.b;
                    acc.a += p.a;
                }
            }
            float n = float(ss * ss);
            if (acc.a <= 0) continue;
            // Colour is divided by the summed alpha but alpha by the sample count: one opaque red
            // sample among four gives pure red at alpha 0.25.
            Color out{acc.r / acc.a, acc.g / acc.a, acc.b / acc.a, acc.a / n};
            Blend(x, y, out, opacity);
        }
    }
}

void Canvas::Multiply(const Color& c) {
    for (Color& p : _pixels) {
        p.r *= c.r;
        p.g *= c.g;
        p.b *= c.b;
    }
}

void Canvas::ToGray(float amount) {
    for (Color& p : _pixels) {
        Color g = p.Gray();
        p = Mix(p, g.WithAlpha(p.a), amount);
    }
}

void Canvas::BleedTransparent(int iterations) {
    for (int it = 0; it < iterations; ++it) {
        // Reading the old pixels while writing a copy makes colour spread one pixel per pass; done
        // in place it would smear along the scan direction.
        std::vector<Color> next = _pixels;
        for (int y = 0; y < _height; ++y) {
            for (int x = 0; x < _width; ++x) {
                if (At(x, y).a > 0) continue;
                float r = 0, g = 0, b = 0, w = 0;
                for (int j = -1; j <= 1; ++j) {
                    for (int i = -1; i <= 1; ++i) {
                        int sx = x + i, sy = y + j;
                        if (sx < 0 || sy < 0 || sx >= _width || sy >= _height) continue;
                        const Color& n = At(sx, sy);
                        // Colour of earlier bleed passes counts less than real content.
                        float k = n.a > 0 ? 1.0f : ((n.r + n.g + n.b) > 0 ? 0.01f : 0.0f);
                        r += n.r * k;
                        g += n.g * k;
                        b += n.b * k;
                        w += k;
                    }
                }
                if (w > 0) next[size_t(y) * _width + x] = {r / w, g / w, b / w, 0};
            }
        }
        _pixels.swap(next);
    }
}

Canvas Canvas::Crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (x + i >= 0 && y + j >= 0 && x + i < _width && y + j < _height)
                out.At(i, j) = At(x + i, y + j);
    return out;
}

// Rows are packed without padding, which SavePng relies on for its pitch of four bytes per pixel.
// The colour of transparent pixels is written too, so the work of BleedTransparent survives.
std::vector<uint8_t> Canvas::ToRgba8() const {
    std::vector<uint8_t> out(size_t(_width) * _height * 4);
    auto q = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (size_t i = 0; i < _pixels.size(); ++i) {
        const Color& c = _pixels[i];
        out[i * 4 + 0] = q(c.r);
        out[i * 4 + 1] = q(c.g);
        out[i * 4 + 2] = q(c.b);
        out[i * 4 + 3] = q(c.a);
    }
    return out;
}

bool Canvas::SavePng(const std::string& path) const {
    std::vector<uint8_t> bytes = ToRgba8();
    // The surface borrows the memory of bytes, so the vector must outlive it. RGBA32 fixes the
    // byte order as R, G, B, A on any endianness.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), _width, _height, 32, _width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        std::fprintf(stderr, "assetgen: cannot make a surface for %s: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace assetgen
