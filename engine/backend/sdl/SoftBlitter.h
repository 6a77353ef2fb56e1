// Axis-aligned textured rectangles drawn straight into a 32-bit ARGB surface:
// the case that dominates the toolkit's frames (sprites, sliced frames, glyphs).
// Texels come from the Texture's own RGBA pixels (no copy), modulated by one
// colour and blended over the destination with straight alpha. A texel range
// drawn at its own size is copied texel for texel; a scaled one is sampled
// bilinearly at pixel centres, clamped to the range.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Surface;

struct BlitRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, half-open
};

class SoftBlitter {
  public:
    explicit SoftBlitter(SDL_Surface* target);

    bool ok() const { return _pixels != nullptr; }
    // Texels [sx, sx + sw) x [sy, sy + sh) of an RGBA32 surface onto the float
    // rectangle dst (x, y, w, h), flipped as asked, clipped to `clip`.
    void Blit(const SDL_Surface* texture, int sx, int sy, int sw, int sh, float dx, float dy, float dw,
              float dh, bool flipX, bool flipY, const uint8_t rgba[4], const BlitRect& clip);

  private:
    uint32_t* _pixels = nullptr;
    int _width = 0, _height = 0, _stride = 0;  // stride in pixels
    std::vector<int> _columns;                 // source x of each destination column, in 1/256
    std::vector<uint32_t> _source, _previous;  // source rows mixed vertically: this one, the last
    std::vector<uint32_t> _line;               // the shaded line of the last source row
};
