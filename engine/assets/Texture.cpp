/*
 * Creates, loads and edits pictures held as SDL surfaces. Create, Decode and LoadFile all pass
 * their surface through Adopt, which brings it to one pixel format and gives the texture
 * ownership. The pixel methods depend on that format, and edits raise the version so that
 * renderers notice them.
 */
#include "engine/assets/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Debug.h"

namespace {
// Consumes its argument: a converted surface replaces the old one, which is freed even if the
// conversion fails. Callers must go on with the result only.
SDL_Surface* ToRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return converted;
}
}  // namespace

Texture::~Texture() {
    if (_surface) SDL_FreeSurface(_surface);
}

std::shared_ptr<Texture> Texture::Adopt(SDL_Surface* rgbaSurface) {
    rgbaSurface = ToRgba(rgbaSurface);
    if (!rgbaSurface) return nullptr;
    auto t = std::make_shared<Texture>();
    t->_surface = rgbaSurface;
    t->_width = rgbaSurface->w;
    t->_height = rgbaSurface->h;
    // Without blending, a blit copies alpha unchanged, which Grow needs to carry the old pixels
    // over intact.
    SDL_SetSurfaceBlendMode(rgbaSurface, SDL_BLENDMODE_NONE);
    return t;
}

std::shared_ptr<Texture> Texture::Create(int width, int height, uint32_t rgba) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // The surface already has the right format, so Adopt keeps this very one and it can still be
    // filled below.
    auto t = Adopt(s);
    // The colour is packed with red in the top byte: 0xFF000080 gives red 255, green 0, blue 0,
    // alpha 128.
    SDL_FillRect(s, nullptr,
                 SDL_MapRGBA(s->format, (rgba >> 24) & 255, (rgba >> 16) & 255, (rgba >> 8) & 255, rgba & 255));
    return t;
}

std::shared_ptr<Texture> Texture::Decode(const std::vector<uint8_t>& bytes, const std::string& name) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream, also on failure. The stream only borrows the bytes,
    // which need to last just for this call.
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) {
        Debug::LogError("Texture " + name + " could not be decoded: " + IMG_GetError());
        return nullptr;
    }
    return Adopt(s);
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        Debug::LogError("Texture file " + path + " could not be read: " + IMG_GetError());
        return nullptr;
    }
    return Adopt(s);
}

void Texture::SetPixel(int x, int y, uint32_t rgba) {
    if (!_surface || x < 0 || y < 0 || x >= _width || y >= _height) return;
    // Rows are stepped by pitch, as SDL may pad them beyond four bytes per pixel.
    auto* row = static_cast<uint8_t*>(_surface->pixels) + y * _surface->pitch;
    uint8_t* p = row + x * 4;
    p[0] = (rgba >> 24) & 255;
    p[1] = (rgba >> 16) & 255;
    p[2] = (rgba >> 8) & 255;
    p[3] = rgba & 255;
    ++_version;
}

uint32_t Texture::GetPixel(int x, int y) const {
    if (!_surface || x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    const auto* p = static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch + x * 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void Texture::Grow(int width, int height) {
    if (width <= _width && height <= _height) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // On failure the old surface, size and version stay in place.
    if (!s) return;
    SDL_FillRect(s, nullptr, 0);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    if (_surface) {
        SDL_BlitSurface(_surface, nullptr, s, nullptr);
        SDL_FreeSurface(_surface);
    }
    // The old surface is gone by now, so a pointer taken from surface() before the call is no
    // longer valid.
    _surface = s;
    _width = width;
    _height = height;
    ++_version;
}
