// A 720 x 1280 ARGB surface with SDL's software renderer on it: draws a
// DrawList without any display and writes PNG screenshots. Axis-aligned
// textured quads are blitted straight into the surface (SoftBlitter).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/backend/sdl/DrawListRenderer.h"
#include "engine/render/DrawList.h"

struct SDL_Surface;
struct SDL_Renderer;

class SoftwareCanvas {
  public:
    SoftwareCanvas(int width = DrawList::kWidth, int height = DrawList::kHeight);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    bool ok() const { return _renderer != nullptr; }
    void Draw(const DrawList& list, uint32_t clear = 0x000000FFu);
    // Writes the last drawn frame; false with a log line on failure.
    bool SavePng(const std::string& path) const;
    uint32_t Pixel(int x, int y) const;  // 0xRRGGBBAA
    SDL_Surface* surface() const { return _surface; }
    int width() const { return _width; }
    int height() const { return _height; }
    const DrawListRenderer& drawer() const { return *_drawer; }

  private:
    int _width, _height;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<DrawListRenderer> _drawer;
};
