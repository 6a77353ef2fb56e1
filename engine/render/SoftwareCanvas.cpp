/*
 * Draws a DrawList into a surface in memory through SDL's software renderer, so that a frame can
 * be read pixel by pixel or saved as a PNG. If setup fails, the drawer stays unset and Draw does
 * nothing.
 */
#include "engine/render/SoftwareCanvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Debug.h"

SoftwareCanvas::SoftwareCanvas(int width, int height) : _width(width), _height(height) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) {
        Debug::LogError(std::string("Software renderer unavailable: ") + SDL_GetError());
        return;
    }
    _drawer = std::make_unique<DrawListRenderer>(_renderer);
}

SoftwareCanvas::~SoftwareCanvas() {
    // Released in reverse order of creation: the drawer uses the renderer, and the renderer draws
    // into the surface.
    _drawer.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

void SoftwareCanvas::Draw(const DrawList& list, uint32_t clear) {
    if (!_drawer) return;
    _drawer->Draw(list, clear);
    // SDL may queue draw commands; presenting flushes them into the surface that Pixel and SavePng
    // read.
    SDL_RenderPresent(_renderer);
}

bool SoftwareCanvas::SavePng(const std::string& path) const {
    if (!_surface) return false;
    if (IMG_SavePNG(_surface, path.c_str()) != 0) {
        Debug::LogError("Screenshot " + path + " could not be written: " + IMG_GetError());
        return false;
    }
    return true;
}

uint32_t SoftwareCanvas::Pixel(int x, int y) const {
    if (!_surface || x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    // Rows are stepped by pitch, which is in bytes and may exceed width * 4. The result is packed
    // as 0xRRGGBBAA.
    const auto* p = static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch + x * 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
