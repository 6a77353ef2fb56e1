/*
 * Draws a DrawList into an in-memory surface and records which list, version and clear colour the
 * surface then shows. Redraw compares the incoming list with that record and takes one of three
 * paths: nothing, the damaged regions, or a full Draw. Both drawing paths present the renderer
 * before updating the record. Without a renderer there is no drawer, and both calls return without
 * drawing.
 */
#include "engine/backend/sdl/SoftwareCanvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/Debug.h"

SoftwareCanvas::SoftwareCanvas(int width, int height, float scale)
    : _width(width), _height(height), _scale(scale > 0.0f ? scale : 1.0f) {
    // ARGB8888: SDL's blitters have fast paths into it from RGBA textures.
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
    // Still null if either creation failed, so this one check covers both.
    if (!_renderer) {
        Debug::LogError(std::string("Software renderer unavailable: ") + SDL_GetError());
        return;
    }
    _drawer = std::make_unique<DrawListRenderer>(_renderer, _surface);
    _drawer->SetScale(_scale);
}

SoftwareCanvas::~SoftwareCanvas() {
    // Released in reverse order of creation: the drawer was built on the renderer and surface, and
    // the renderer draws into the surface.
    _drawer.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

void SoftwareCanvas::Draw(const DrawList& list, uint32_t clear) {
    if (!_drawer) return;
    _drawer->Draw(list, clear);
    SDL_RenderPresent(_renderer);
    _drawnList = &list;
    _drawnVersion = list.version();
    _drawnClear = clear;
}

const std::vector<DamageRect>& SoftwareCanvas::Redraw(const DrawList& list, uint32_t clear) {
    _redrawn.clear();
    if (!_drawer) return _redrawn;
    const bool same = _drawnList == &list && _drawnClear == clear;
    if (same && _drawnVersion == list.version()) return _redrawn;
    // The damage covers one version step only; a surface two or more versions behind is drawn
    // whole.
    if (same && _drawnVersion + 1 == list.version() && !list.damage().full()) {
        const std::vector<DamageRect>& design = list.damage().rects();
        const std::vector<DamageRect>* regions = &design;
        if (_scale != 1.0f) {
            // Design pixels to surface pixels, grown by one for rounding: every
            // surface pixel a changed quad reaches lies inside.
            _regions.clear();
            for (const DamageRect& r : design) {
                // At scale 0.625, design columns 100 to 201 become 62.5 to 125.6, so surface
                // columns 61 to 127.
                DamageRect c{static_cast<int>(std::floor(r.x0 * _scale)) - 1,
                             static_cast<int>(std::floor(r.y0 * _scale)) - 1,
                             static_cast<int>(std::ceil(r.x1 * _scale)) + 1,
                             static_cast<int>(std::ceil(r.y1 * _scale)) + 1};
                c.x0 = std::max(c.x0, 0), c.y0 = std::max(c.y0, 0);
                c.x1 = std::min(c.x1, _width), c.y1 = std::min(c.y1, _height);
                if (!c.empty()) _regions.push_back(c);
            }
            regions = &_regions;
        }
        // If the drawer declines the regions, control falls through to the full Draw.
        if (_drawer->DrawRegions(list, clear, *regions)) {
            SDL_RenderPresent(_renderer);
            _drawnVersion = list.version();
            _redrawn = *regions;
            return _redrawn;
        }
    }
    Draw(list, clear);
    _redrawn.push_back(DamageRect{0, 0, _width, _height});
    return _redrawn;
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
    // The pitch is in bytes, so the row is found on a byte pointer before pixels are indexed.
    const auto* row = static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch;
    const uint32_t raw = reinterpret_cast<const uint32_t*>(row)[x];
    uint8_t r, g, b, a;
    SDL_GetRGBA(raw, _surface->format, &r, &g, &b, &a);
    return (uint32_t(r) << 24) | (uint32_t(g) << 16) | (uint32_t(b) << 8) | a;
}
