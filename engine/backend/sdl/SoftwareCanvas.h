// An ARGB surface with SDL's software renderer on it: draws a DrawList
// without any display and writes PNG screenshots. Axis-aligned textured quads
// are blitted straight into the surface (SoftBlitter). Headless it is the
// 720 x 1280 design area; a window's canvas is the design area at the
// window's scale (450 x 800 at 0.625), drawn at that size, not resampled.
//
// The surface keeps the last frame: Redraw draws only what a list changed
// against the one drawn before it (its damage), when that is what it holds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/DrawListRenderer.h"
#include "engine/render/DrawList.h"

struct SDL_Surface;
struct SDL_Renderer;

class SoftwareCanvas {
  public:
    // `scale`: surface pixels per design pixel.
    SoftwareCanvas(int width = DrawList::kWidth, int height = DrawList::kHeight, float scale = 1.0f);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    bool ok() const { return _renderer != nullptr; }
    // Draws the whole frame.
    void Draw(const DrawList& list, uint32_t clear = 0x000000FFu);
    // Brings the surface up to `list`: nothing when it shows that version
    // already, its damage when it shows the version before, else the whole
    // frame. Returns the rectangles drawn, in surface pixels (empty: nothing changed).
    const std::vector<DamageRect>& Redraw(const DrawList& list, uint32_t clear = 0x000000FFu);
    // Writes the last drawn frame; false with a log line on failure.
    bool SavePng(const std::string& path) const;
    uint32_t Pixel(int x, int y) const;  // 0xRRGGBBAA
    SDL_Surface* surface() const { return _surface; }
    int width() const { return _width; }
    int height() const { return _height; }
    float scale() const { return _scale; }
    const DrawListRenderer& drawer() const { return *_drawer; }

  private:
    int _width, _height;
    float _scale;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<DrawListRenderer> _drawer;
    // What the surface shows.
    const DrawList* _drawnList = nullptr;
    uint64_t _drawnVersion = 0;
    uint32_t _drawnClear = 0;
    std::vector<DamageRect> _redrawn, _regions;
};
