// RGBA float raster that the generator draws every picture on, with
// anti-aliased shape fills, soft glows, layer composition and PNG output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/Color.h"
#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Shape.h"

namespace assetgen {

class Canvas {
  public:
    Canvas() = default;
    Canvas(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width == 0 || _height == 0; }

    const Color& At(int x, int y) const { return _pixels[size_t(y) * _width + x]; }
    Color& At(int x, int y) { return _pixels[size_t(y) * _width + x]; }

    // Source-over blend of c scaled by coverage.
    void Blend(int x, int y, const Color& c, float coverage = 1.0f);

    // Anti-aliased fill of the inside of shape.
    void Fill(const Shape& shape, const Paint& paint, float opacity = 1.0f);
    void Fill(const Shape& shape, const Color& color) { Fill(shape, Solid(color)); }
    // Fill whose edge fades over `softness` pixels on each side (glows, shadows).
    void FillSoft(const Shape& shape, const Paint& paint, float softness, float opacity = 1.0f);
    // Removes what lies inside shape (destination-out).
    void Erase(const Shape& shape);
    // Keeps only what lies inside shape.
    void Clip(const Shape& shape);

    // Composites src with its top-left at (dx, dy).
    void Draw(const Canvas& src, int dx, int dy, float opacity = 1.0f);
    // Composites src centred at (cx, cy), scaled and rotated, with bilinear sampling.
    void DrawTransformed(const Canvas& src, float cx, float cy, float scale, float rotationDeg,
                         float opacity = 1.0f);
    // Composites a colour everywhere src has coverage (silhouettes, shadows).
    void DrawSilhouette(const Canvas& src, int dx, int dy, const Color& color);

    // Multiplies every pixel's colour by c (alpha untouched).
    void Multiply(const Color& c);
    void ToGray(float amount);

    // Gives fully transparent pixels the colour of their opaque neighbours so
    // that filtered sampling at the edges does not pick up black.
    void BleedTransparent(int iterations);

    Canvas Crop(int x, int y, int w, int h) const;

    std::vector<uint8_t> ToRgba8() const;
    bool SavePng(const std::string& path) const;

  private:
    Color SampleBilinearPremultiplied(float x, float y) const;

    int _width = 0;
    int _height = 0;
    std::vector<Color> _pixels;
};

}  // namespace assetgen
