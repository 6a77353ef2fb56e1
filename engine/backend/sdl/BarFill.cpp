/*
 * Covers the area around the design box with copies of one picture, laid out as a grid of
 * box-sized tiles. EachTile works out the grid for both Fill versions; the surface version blits
 * mirrored copies cached by Mirror, while the renderer version flips a single texture as it draws.
 * Load comes before any use of _plain, and both versions put it off until a tile is needed.
 */
#include "engine/backend/sdl/BarFill.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>

#include "engine/Debug.h"
#include "engine/render/ViewportFit.h"

namespace {
// A copy of `src` (32-bit) turned over left-right and/or top-bottom.
SDL_Surface* Flipped(SDL_Surface* src, bool x, bool y) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 32, src->format->format);
    if (!out) return nullptr;
    for (int row = 0; row < src->h; ++row) {
        // Rows are stepped by pitch, since a surface row may be padded beyond its width * 4 bytes.
        const auto* from =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + row * src->pitch);
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) +
                                               (y ? src->h - 1 - row : row) * out->pitch);
        if (!x) {
            std::memcpy(to, from, size_t(src->w) * 4);
            continue;
        }
        for (int col = 0; col < src->w; ++col) to[src->w - 1 - col] = from[col];
    }
    return out;
}

// Calls `tile(kx, ky, rect)` for every copy that reaches the output, the design area's own excepted.
template <class F>
void EachTile(int outW, int outH, const ViewportFit& box, F tile) {
    if (box.width < 1.0f || box.height < 1.0f) return;
    // Tile 0 is the box itself. With outW 1000, box.x 140 and box.width 720, x0 is floor(-0.19) =
    // -1 and x1 is ceil(1.19) = 2, so kx runs from -1 to 1, one tile on each side.
    const int x0 = int(std::floor(-box.x / box.width)), x1 = int(std::ceil((outW - box.x) / box.width));
    const int y0 = int(std::floor(-box.y / box.height)), y1 = int(std::ceil((outH - box.y) / box.height));
    for (int ky = y0; ky < y1; ++ky)
        for (int kx = x0; kx < x1; ++kx) {
            if (kx == 0 && ky == 0) continue;
            const int left = int(std::lround(box.x + kx * box.width));
            const int top = int(std::lround(box.y + ky * box.height));
            // The right edge is rounded from the same expression as the next tile's left edge, so
            // neighbours meet without gap or overlap even at fractional box sizes.
            const int right = int(std::lround(box.x + (kx + 1) * box.width));
            const int bottom = int(std::lround(box.y + (ky + 1) * box.height));
            tile(kx, ky, SDL_Rect{left, top, right - left, bottom - top});
        }
}
}  // namespace

BarFill::~BarFill() {
    if (_texture) SDL_DestroyTexture(_texture);
    for (SDL_Surface* s : {_plain, _flipX, _flipY, _flipXY})
        if (s) SDL_FreeSurface(s);
}

void BarFill::SetPicture(const std::string& path) {
    _path = path;
    _tried = false;
}

bool BarFill::Load() {
    if (_tried) return loaded();
    // Set before reading, so an unreadable picture is tried and warned about once, not on every
    // frame.
    _tried = true;
    SDL_Surface* read = IMG_Load(_path.c_str());
    if (!read) {
        Debug::LogWarning("Letterbox picture " + _path +
                          " could not be read (black bars): " + IMG_GetError());
        return false;
    }
    // A fixed format with 4 bytes per pixel, which Flipped relies on when it copies pixels as
    // uint32_t.
    _plain = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(read);
    return _plain != nullptr;
}

SDL_Surface* BarFill::Mirror(int kx, int ky) {
    const bool x = (kx & 1) != 0, y = (ky & 1) != 0;
    // A reference to the member slot, so a copy made below is kept for later frames. Odd steps are
    // mirrored, negative ones too: -1 & 1 is 1. Needs a successful Load first, as the other copies
    // are made from _plain.
    SDL_Surface*& copy = x ? (y ? _flipXY : _flipX) : (y ? _flipY : _plain);
    if (!copy) copy = Flipped(_plain, x, y);
    return copy;
}

bool BarFill::FillRect(SDL_Surface* dst, const SDL_Rect& rect) {
    if (!dst || rect.w <= 0 || rect.h <= 0 || !Load()) return false;
    SDL_Rect to = rect;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(_plain, &mode);
    SDL_SetSurfaceBlendMode(_plain, SDL_BLENDMODE_NONE);  // the picture as it is, not over old pixels
    const bool ok = SDL_BlitScaled(_plain, nullptr, dst, &to) == 0;
    SDL_SetSurfaceBlendMode(_plain, mode);
    return ok;
}

void BarFill::Fill(SDL_Surface* dst, const ViewportFit& box) {
    if (!dst) return;
    EachTile(dst->w, dst->h, box, [&](int kx, int ky, SDL_Rect r) {
        if (!Load()) return;
        if (SDL_Surface* copy = Mirror(kx, ky)) SDL_BlitScaled(copy, nullptr, dst, &r);
    });
}

void BarFill::Fill(SDL_Renderer* renderer, int outputWidth, int outputHeight, const ViewportFit& box) {
    if (!renderer) return;
    bool any = false;
    // A first pass that only finds out whether there are any bars, so without them neither picture
    // nor texture is made.
    EachTile(outputWidth, outputHeight, box, [&](int, int, SDL_Rect) { any = true; });
    if (!any || !Load()) return;
    // A texture works only with the renderer that created it, so a different renderer gets a new
    // one.
    if (_textureOwner != renderer) {
        if (_texture) SDL_DestroyTexture(_texture);
        _texture = SDL_CreateTextureFromSurface(renderer, _plain);
        _textureOwner = renderer;
    }
    if (!_texture) return;
    EachTile(outputWidth, outputHeight, box, [&](int kx, int ky, SDL_Rect r) {
        const int flip = ((kx & 1) ? SDL_FLIP_HORIZONTAL : 0) | ((ky & 1) ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyEx(renderer, _texture, nullptr, &r, 0.0, nullptr, SDL_RendererFlip(flip));
    });
}
