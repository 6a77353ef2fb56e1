/*
 * Turns PNG bytes or ready SDL surfaces into textures whose pixels lie in memory as R, G, B, A
 * bytes, and lets those pixels be read, changed, enlarged and written back as PNG. LoadFile feeds
 * Decode, which checks the header before decoding; Decode and Create both end in Adopt, which
 * settles pixel format, blend mode and ownership. From then on the texture owns the surface and
 * its destructor frees it. Later edits of the pixels raise _version.
 */
#include "engine/assets/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>

#include "engine/Debug.h"
#include "engine/FileReader.h"

namespace {
// Gives fully transparent pixels the colour of their visible neighbours, so
// linear filtering at a sprite's edge does not blend in black.
void BleedIntoTransparent(SDL_Surface* s) {
    const int w = s->w, h = s->h;
    auto px = [&](int x, int y) { return static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4; };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = px(x, y);
            // Only pixels of alpha 0 are written and only the others are read, so working in place
            // gives the same result in any scan order, and the colour spreads one pixel however
            // often this runs.
            if (p[3] != 0) continue;
            int r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if ((dx | dy) == 0 || nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const uint8_t* q = px(nx, ny);
                    if (q[3] == 0) continue;
                    r += q[0], g += q[1], b += q[2], ++n;
                }
            // Alpha stays 0; only the hidden colour changes. Two visible neighbours with red 200
            // and 100 give 150; without one the pixel keeps its colour.
            if (n) p[0] = uint8_t(r / n), p[1] = uint8_t(g / n), p[2] = uint8_t(b / n);
        }
    }
}

// Takes over the surface it is given: returned as it is or freed, even when the conversion fails,
// so a caller must go on with the result only.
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
    // Without blending a blit copies alpha unchanged; Grow relies on this when it copies out of
    // this surface.
    SDL_SetSurfaceBlendMode(rgbaSurface, SDL_BLENDMODE_NONE);
    BleedIntoTransparent(rgbaSurface);
    return t;
}

std::shared_ptr<Texture> Texture::Create(int width, int height, uint32_t rgba) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // The surface already has the format ToRgba wants, so Adopt keeps this very one and `s` stays
    // valid for the fill below.
    auto t = Adopt(s);
    SDL_FillRect(
        s, nullptr,
        SDL_MapRGBA(s->format, (rgba >> 24) & 255, (rgba >> 16) & 255, (rgba >> 8) & 255, rgba & 255));
    return t;
}

std::shared_ptr<Texture> Texture::Decode(const std::vector<uint8_t>& bytes, const std::string& name) {
    // Textures are PNG files: the PNG decoder only (not every format SDL_image
    // knows), and the size in the header checked before any pixel is decoded.
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes reach to the end of the height: 8 of signature, 4 of chunk length, 4 of "IHDR",
    // then width at 16 and height at 20.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        Debug::LogError("Texture " + name + " is not a PNG file");
        return nullptr;
    }
    // PNG numbers are big-endian: 00 00 02 D0 is 2 * 256 + 208 = 720.
    auto be32 = [&](size_t at) {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
               uint32_t(bytes[at + 3]);
    };
    const uint32_t width = be32(16), height = be32(20);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        Debug::LogError("Texture " + name + ": header size " + std::to_string(width) + " x " +
                        std::to_string(height) + " is outside 1 to " + std::to_string(kMaxSide) +
                        "; refused");
        return nullptr;
    }
    // SDL takes the length as an int, so a larger buffer must not reach the cast.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    // The PNG loader leaves the stream open, so it is closed here whether decoding worked or not.
    if (rw) SDL_RWclose(rw);
    if (!s) {
        Debug::LogError("Texture " + name + " could not be decoded: " + IMG_GetError());
        return nullptr;
    }
    return Adopt(s);
}

namespace {
// An SDL stream that appends what is written to a byte vector.
size_t AppendToVector(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    // Reporting all objects as written tells the encoder that the write succeeded.
    return count;
}
// Frees the stream object alone; the vector belongs to EncodePng.
int CloseVectorStream(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}
}  // namespace

std::vector<uint8_t> Texture::EncodePng() const {
    std::vector<uint8_t> out;
    if (!_surface) return out;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return out;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->write = AppendToVector;
    rw->close = CloseVectorStream;
    rw->hidden.unknown.data1 = &out;
    // The last argument makes SDL_image close the stream, which ends in CloseVectorStream.
    if (IMG_SavePNG_RW(_surface, rw, 1) != 0) {
        Debug::LogError(std::string("Texture could not be encoded as PNG: ") + IMG_GetError());
        // Drops a half-written file, so an empty vector is the one sign of failure.
        out.clear();
    }
    return out;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!FileReader::Read(path, bytes, error)) {
        Debug::LogError("Texture file " + error);
        return nullptr;
    }
    return Decode(bytes, path);
}

void Texture::BleedEdges() {
    if (_surface) BleedIntoTransparent(_surface), ++_version;
}

void Texture::SetPixel(int x, int y, uint32_t rgba) {
    if (!_surface || x < 0 || y < 0 || x >= _width || y >= _height) return;
    auto* row = static_cast<uint8_t*>(_surface->pixels) + y * _surface->pitch;
    uint8_t* p = row + x * 4;
    // Colours are packed 0xRRGGBBAA: 0xFF800040 stores 255, 128, 0 and alpha 64.
    p[0] = (rgba >> 24) & 255;
    p[1] = (rgba >> 16) & 255;
    p[2] = (rgba >> 8) & 255;
    p[3] = rgba & 255;
    ++_version;
}

uint32_t Texture::GetPixel(int x, int y) const {
    // The 0 for a place outside the texture looks the same as a transparent black pixel.
    if (!_surface || x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    const auto* p = static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch + x * 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void Texture::Grow(int width, int height) {
    if (width <= _width && height <= _height) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // The old surface is untouched until the new one exists, so a failed allocation leaves the
    // texture as it was.
    if (!s) return;
    SDL_FillRect(s, nullptr, 0);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    if (_surface) {
        // Lands in the top left corner, so old pixels keep their coordinates.
        SDL_BlitSurface(_surface, nullptr, s, nullptr);
        SDL_FreeSurface(_surface);
    }
    _surface = s;
    _width = width;
    _height = height;
    ++_version;
}
