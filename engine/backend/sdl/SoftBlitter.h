// Axis-aligned textured rectangles drawn straight into a 32-bit ARGB surface:
// the case that dominates the toolkit's frames (sprites, sliced frames, glyphs).
// Texels come from the Texture's own RGBA pixels (no copy), modulated by one
// colour and blended over the destination with straight alpha. A texel range
// drawn at its own size is copied texel for texel; a scaled one is sampled
// bilinearly at pixel centres, clamped to the range; from a Texture, a quad
// scaled to the same size frame after frame is resampled once and kept
// (ScaledImages), then blended texel for texel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/backend/sdl/PixelSpans.h"
#include "engine/backend/sdl/ScaledImages.h"

struct SDL_Surface;
class Texture;

struct BlitRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, half-open
};

class SoftBlitter {
  public:
    // Blends with the fastest row kernels the processor runs unless told which.
    explicit SoftBlitter(SDL_Surface* target, PixelSpans spans = PixelSpans::Best());

    bool ok() const { return _pixels != nullptr; }
    // Texels [sx, sx + sw) x [sy, sy + sh) of an RGBA32 surface onto the float
    // rectangle dst (x, y, w, h), flipped as asked, clipped to `clip`.
    void Blit(const SDL_Surface* texture, int sx, int sy, int sw, int sh, float dx, float dy, float dw,
              float dh, bool flipX, bool flipY, const uint8_t rgba[4], const BlitRect& clip);
    // The same from a Texture's pixels, scaled quads through the kept images.
    void Blit(const Texture& texture, int sx, int sy, int sw, int sh, float dx, float dy, float dw, float dh,
              bool flipX, bool flipY, const uint8_t rgba[4], const BlitRect& clip);
    // Writes one ARGB value over `rect` (clipped to the surface) with ordinary
    // stores: the rows stay in the cache for what is blended over them next.
    void Fill(const BlitRect& rect, uint32_t argb);
    // Starts a frame: shaded images kept from the last one are dropped (the
    // textures' pixels may have changed since); resampled ones stay.
    void BeginFrame();
    // Drops the resampled images of Textures that are gone.
    void PurgeGone() { _images.PurgeGone(); }
    // Drops the resampled images of a Texture's earlier pixels.
    void DropOldVersions(const Texture* texture, uint32_t version) {
        _images.DropOldVersions(texture, version);
    }
    // Drops every resampled image (the scale changed).
    void DropImages() { _images.Clear(); }
    const ScaledImages& images() const { return _images; }

  private:
    void Draw(const SDL_Surface* texture, const Texture* source, int sx, int sy, int sw, int sh, float dx,
              float dy, float dw, float dh, bool flipX, bool flipY, const uint8_t rgba[4],
              const BlitRect& clip);
    // A scaled quad shaded whole, kept for the rest of the frame.
    struct Scaled {
        const SDL_Surface* texture = nullptr;
        int sx = 0, sy = 0, sw = 0, sh = 0, w = 0, h = 0, flips = 0;
        uint32_t color = 0;
        int uses = 0;
        bool ready = false;
        std::vector<uint32_t> pixels;  // w x h, shaded ARGB
        std::vector<bool> uniformRows;
    };
    static constexpr int64_t kMostCachedPixels = 128 * 128;
    static constexpr size_t kScaledBudget = 256 * 1024;  // pixels kept per frame (1 MB)
    static constexpr size_t kMostScaled = 64;

    Scaled* FindScaled(const SDL_Surface* tex, int sx, int sy, int sw, int sh, int W, int H, bool flipX,
                       bool flipY, const uint8_t rgba[4]);
    // Shades destination rows [cy0, cy1) x columns [cx0, cx1) of the quad at
    // (X0, Y0) of W x H into `out` (pixel (cx0, cy0)): blended over it, or
    // written; `rgba` null: written as the sampled texels, not shaded.
    void ScaledRows(const SDL_Surface* tex, int sx, int sy, int sw, int sh, int X0, int Y0, int W, int H,
                    bool flipX, bool flipY, const uint8_t* rgba, int cx0, int cx1, int cy0, int cy1,
                    uint32_t* out, int outStride, bool blend);

    PixelSpans _spans;
    uint32_t* _pixels = nullptr;
    int _width = 0, _height = 0, _stride = 0;  // stride in pixels
    enum class RowKind : uint8_t { Unknown, Uniform, Mixed };
    std::vector<RowKind> _rowKinds;            // source rows of the quad being scaled
    std::vector<int> _columns;                 // source x of each destination column, in 1/256
    std::vector<uint32_t> _source, _previous;  // source rows mixed vertically: this one, the last
    std::vector<uint32_t> _line;               // the shaded line of the last source row
    std::vector<Scaled> _scaled;               // this frame's, storage kept
    size_t _scaledCount = 0, _scaledPixels = 0;
    ScaledImages _images;  // kept across frames
};
