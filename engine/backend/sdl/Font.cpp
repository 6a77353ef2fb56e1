#include "engine/assets/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <iterator>

#include "engine/Debug.h"
#include "engine/FileReader.h"

namespace {
constexpr int kInitialAtlas = 512;
constexpr int kMaxAtlas = 4096;

uint64_t GlyphKey(uint32_t cp, int size, int style) {
    return (uint64_t(cp) << 24) | (uint64_t(size & 0xFFFF) << 8) | uint64_t(style & 0xFF);
}

int TtfStyle(int style) {
    int ttf = TTF_STYLE_NORMAL;
    if (style & Font::Bold) ttf |= TTF_STYLE_BOLD;
    if (style & Font::Italic) ttf |= TTF_STYLE_ITALIC;
    return ttf;
}
}  // namespace

Font::~Font() {
    if (_ttf) TTF_CloseFont(_ttf);
}

std::shared_ptr<Font> Font::FromTtf(std::vector<uint8_t> bytes, const std::string& name) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Debug::LogError(std::string("Fonts are unavailable: ") + TTF_GetError());
        return nullptr;
    }
    if (bytes.empty()) {
        Debug::LogError("Font " + name + " is empty");
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    font->_bytes = std::move(bytes);
    if (!font->SizedFont(16)) {
        Debug::LogError("Font " + name + " could not be opened: " + TTF_GetError());
        return nullptr;
    }
    font->_atlas = Texture::Create(kInitialAtlas, kInitialAtlas, 0x00000000u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) font->_atlas->SetPixel(x, y, 0xFFFFFFFFu);
    font->_shelfX = 6;
    font->_shelfH = 4;
    return font;
}

std::shared_ptr<Font> Font::LoadFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!FileReader::Read(path, bytes, error)) {
        Debug::LogError("Font file: " + error);
        return nullptr;
    }
    return FromTtf(std::move(bytes), path);
}

TTF_Font* Font::SizedFont(int size) {
    if (size < 1) size = 1;
    // One open font moved from size to size: each open font parses the file's
    // tables and keeps its own caches, a few hundred kilobytes a size.
    if (!_ttf) {
        SDL_RWops* rw = SDL_RWFromConstMem(_bytes.data(), static_cast<int>(_bytes.size()));
        _ttf = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
        if (!_ttf) return nullptr;
        TTF_SetFontHinting(_ttf, TTF_HINTING_LIGHT);
        _ttfSize = size;
    } else if (size != _ttfSize) {
        if (TTF_SetFontSize(_ttf, size) != 0) return nullptr;
        _ttfSize = size;
    }
    return _ttf;
}

int Font::LineHeight(int size) {
    TTF_Font* f = SizedFont(size);
    return f ? TTF_FontHeight(f) : size;
}

int Font::Ascent(int size) {
    TTF_Font* f = SizedFont(size);
    return f ? TTF_FontAscent(f) : size;
}

int Font::Kerning(uint32_t previous, uint32_t codepoint, int size) {
    if (!previous) return 0;
    constexpr uint32_t kCodeMask = (1u << 21) - 1;  // every Unicode code point fits
    const bool cacheable = previous <= kCodeMask && codepoint <= kCodeMask && size > 0 && size < (1 << 21);
    const uint64_t key = (uint64_t(size) << 42) | (uint64_t(previous) << 21) | codepoint;
    if (cacheable)
        if (auto known = _kerning.find(key); known != _kerning.end()) return known->second;
    TTF_Font* f = SizedFont(size);
    if (!f) return 0;
    int k = TTF_GetFontKerningSizeGlyphs32(f, previous, codepoint);
    k = k > -100 && k < 100 ? k : 0;
    if (cacheable) _kerning.emplace(key, k);
    return k;
}

bool Font::Pack(int w, int h, int& x, int& y) {
    for (;;) {
        if (_shelfX + w + 1 > _atlas->width()) {
            _shelfX = _shelfLeft;
            _shelfY += _shelfH + 1;
            _shelfH = 0;
        }
        if (_shelfY + h + 1 <= _atlas->height() && _shelfLeft + w + 1 <= _atlas->width()) break;
        // Growing keeps every cached cell where it is. The atlas grows downwards,
        // so the shelf under way goes on; only at full height (or for a glyph wider
        // than the column) does it double in width and pack a new column beside.
        const int width = _atlas->width(), height = _atlas->height();
        if (_shelfLeft + w + 1 <= width && height * 2 <= kMaxAtlas) {
            _atlas->Grow(width, height * 2);
            continue;
        }
        if (width * 2 > kMaxAtlas) return false;
        _atlas->Grow(width * 2, height);
        _shelfLeft = width;
        _shelfX = width;
        _shelfY = 0;
        _shelfH = 0;
    }
    x = _shelfX;
    y = _shelfY;
    _shelfX += w + 1;
    if (h > _shelfH) _shelfH = h;
    return true;
}

FontGlyph* Font::Metrics(uint32_t codepoint, int size, int style) {
    const uint64_t key = GlyphKey(codepoint, size, style);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return &it->second;
    if (_missing.count(key)) return nullptr;
    TTF_Font* f = SizedFont(size);
    if (!f || !TTF_GlyphIsProvided32(f, codepoint)) {
        _missing[key] = true;
        return nullptr;
    }
    TTF_SetFontStyle(f, TtfStyle(style));
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(f, codepoint, &minx, &maxx, &miny, &maxy, &advance);
    TTF_SetFontStyle(f, TTF_STYLE_NORMAL);
    FontGlyph g;
    g.advance = advance;
    g.offsetX = minx < 0 ? minx : 0;
    // Blanks have nothing to rasterise.
    g.rasterised = codepoint == ' ' || codepoint == '\t';
    return &_glyphs.emplace(key, g).first->second;
}

const FontGlyph* Font::GetMetrics(uint32_t codepoint, int size, int style) {
    return Metrics(codepoint, size, style);
}

const FontGlyph* Font::GetGlyph(uint32_t codepoint, int size, int style) {
    FontGlyph* found = Metrics(codepoint, size, style);
    if (!found || found->rasterised) return found;
    FontGlyph& g = *found;
    g.rasterised = true;
    TTF_Font* f = SizedFont(size);
    if (!f) return &g;
    TTF_SetFontStyle(f, TtfStyle(style));
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, codepoint, SDL_Color{255, 255, 255, 255});
    TTF_SetFontStyle(f, TTF_STYLE_NORMAL);
    if (s) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (rgba) {
            int x = 0, y = 0;
            if (Pack(rgba->w, rgba->h, x, y)) {
                SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_NONE);
                SDL_Rect dst{x, y, rgba->w, rgba->h};
                SDL_BlitSurface(rgba, nullptr, _atlas->surface(), &dst);
                _atlas->MarkChanged();
                g.x = x;
                g.y = y;
                g.width = rgba->w;
                g.height = rgba->h;
            } else {
                Debug::LogWarning("Font " + path() + " glyph cache is full");
            }
            SDL_FreeSurface(rgba);
        }
    }
    return &g;
}
