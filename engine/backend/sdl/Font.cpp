#include "engine/assets/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/FileReader.h"
#include "engine/Time.h"

namespace {

// Packs the code point from bit 24 up, the size into bits 8 to 23 and the style into the low byte.
// 'A' (65) at size 16 with style 0 gives 0x41001000.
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

Font::Face::~Face() {
    // The destructor body runs before the members go, so the font is closed while the bytes it
    // reads from are still there.
    if (ttf) TTF_CloseFont(ttf);
}

Font::~Font() = default;

std::shared_ptr<Font> Font::SharingFace(const Font& other) {
    auto font = std::make_shared<Font>();
    font->_face = other._face;
    return font;
}

const std::vector<uint8_t>& Font::bytes() const {
    return _face->bytes;
}

const std::shared_ptr<Texture>& Font::texture() const {
    return _face->atlas;
}

uint32_t Font::atlasGeneration() const {
    return _face->generation;
}

size_t Font::glyphCount() const {
    return _face->glyphs.size();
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
    font->_face = std::make_shared<Face>();
    Face& face = *font->_face;
    face.bytes = std::move(bytes);
    if (!font->SizedFont(16)) {
        Debug::LogError("Font " + name + " could not be opened: " + TTF_GetError());
        return nullptr;
    }
    StartAtlas(face, kInitialAtlas);
    if (!face.atlas) {
        Debug::LogError("Font " + name + ": no memory for its glyph atlas");
        return nullptr;
    }
    return font;
}

void Font::StartAtlas(Face& face, int side) {
    face.atlas = Texture::Create(side, side, 0x00000000u);
    if (!face.atlas) return;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) face.atlas->SetPixel(x, y, 0xFFFFFFFFu);
    face.shelfLeft = 0;
    face.shelfX = 6;
    face.shelfY = 0;
    face.shelfH = 4;
}

bool Font::GrowAtlas(Face& face, int width, int height) {
    // A bigger copy rather than the same texture grown: quads made from the old
    // one earlier in a frame address its texels by fractions of its size, and
    // stay right while they hold it.
    auto grown = Texture::Create(1, 1, 0x00000000u);
    if (grown) grown->Grow(width, height);  // blank, without a pass over the pixels
    if (!grown || grown->width() != width || grown->height() != height) return false;
    SDL_Surface* from = face.atlas->surface();
    SDL_Rect whole{0, 0, from->w, from->h};
    SDL_BlitSurface(from, nullptr, grown->surface(), &whole);
    grown->MarkChanged();
    face.atlas = std::move(grown);
    return true;
}

void Font::Retire() {
    Face& face = *_face;
    const std::shared_ptr<Texture> full = face.atlas;
    StartAtlas(face, kInitialAtlas);
    if (!face.atlas) {
        face.atlas = full;  // keep the full one rather than none
        return;
    }
    // Metrics and kerning go too: what still shows is measured again, and what
    // does not leaves no entry behind.
    face.glyphs.clear();
    face.missing.clear();
    face.kerning.clear();
    ++face.generation;
    face.retired = true;
    face.retiredFrame = Engine::HasCurrent() ? Time::frameCount() : 0;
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

// The result is the face's single font, owned by the face. A later call with another size changes
// that same font, so use the pointer before asking for a different size.
TTF_Font* Font::SizedFont(int size) {
    if (size < 1) size = 1;
    // One open font moved from size to size: each open font parses the file's
    // tables and keeps its own caches, a few hundred kilobytes a size.
    Face& face = *_face;
    if (!face.ttf) {
        // SDL_RWFromConstMem does not copy, so face.bytes must stay unchanged while the font is
        // open. The 1 passed to TTF_OpenFontRW hands rw over to SDL_ttf.
        SDL_RWops* rw = SDL_RWFromConstMem(face.bytes.data(), static_cast<int>(face.bytes.size()));
        face.ttf = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
        if (!face.ttf) return nullptr;
        TTF_SetFontHinting(face.ttf, TTF_HINTING_LIGHT);
        face.ttfSize = size;
    } else if (size != face.ttfSize) {
        // On failure ttfSize keeps its old value, so the next call for this size tries again.
        if (TTF_SetFontSize(face.ttf, size) != 0) return nullptr;
        face.ttfSize = size;
    }
    return face.ttf;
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
    // Size and both code points get 21 bits each in the key. Values that do not fit would run into
    // each other's bits, so they bypass the cache.
    const bool cacheable = previous <= kCodeMask && codepoint <= kCodeMask && size > 0 && size < (1 << 21);
    const uint64_t key = (uint64_t(size) << 42) | (uint64_t(previous) << 21) | codepoint;
    if (cacheable)
        if (auto known = _face->kerning.find(key); known != _face->kerning.end()) return known->second;
    TTF_Font* f = SizedFont(size);
    if (!f) return 0;
    int k = TTF_GetFontKerningSizeGlyphs32(f, previous, codepoint);
    // Anything outside -99..99 counts as no kerning, and that 0 is cached like any other result.
    k = k > -100 && k < 100 ? k : 0;
    if (cacheable) _face->kerning.emplace(key, k);
    return k;
}

bool Font::Pack(int w, int h, int& x, int& y) {
    Face& face = *_face;
    for (;;) {
        if (face.shelfX + w + 1 > face.atlas->width()) {
            face.shelfX = face.shelfLeft;
            face.shelfY += face.shelfH + 1;
            face.shelfH = 0;
        }
        if (face.shelfY + h + 1 <= face.atlas->height() && face.shelfLeft + w + 1 <= face.atlas->width())
            break;
        // Growing keeps every cached cell where it is. The atlas grows downwards,
        // so the shelf under way goes on; only at full height (or for a glyph wider
        // than the column) does it double in width and pack a new column beside.
        const int width = face.atlas->width(), height = face.atlas->height();
        const bool taller = face.shelfLeft + w + 1 <= width && height * 2 <= kMaxAtlas;
        const bool wider = width * 2 <= kMaxAtlas;
        const bool withinCap = int64_t(width) * height * 2 <= face.capTexels;
        if (taller && withinCap) {
            if (!GrowAtlas(face, width, height * 2)) return false;
            continue;
        }
        if (wider && withinCap) {
            if (!GrowAtlas(face, width * 2, height)) return false;
            face.shelfLeft = width;
            face.shelfX = width;
            face.shelfY = 0;
            face.shelfH = 0;
            continue;
        }
        if (!taller && !wider) return false;
        // Full at the cap. Text laid out last frame may not have been laid out
        // again since a retirement then: what shows does not fit, so the cap goes up.
        const uint64_t frame = Engine::HasCurrent() ? Time::frameCount() : 0;
        const bool justRetired = face.retired && frame <= face.retiredFrame + 1;
        const bool fitsFresh = w + 1 <= kInitialAtlas && h + 6 <= face.capTexels / kInitialAtlas;
        if (!justRetired && fitsFresh) {
            Retire();
            continue;
        }
        if (face.capTexels >= int64_t(kMaxAtlas) * kMaxAtlas) return false;
        face.capTexels *= 2;
    }
    x = face.shelfX;
    y = face.shelfY;
    face.shelfX += w + 1;
    if (h > face.shelfH) face.shelfH = h;
    return true;
}

FontGlyph* Font::Metrics(uint32_t codepoint, int size, int style) {
    const uint64_t key = GlyphKey(codepoint, size, style);
    if (auto it = _face->glyphs.find(key); it != _face->glyphs.end()) return &it->second;
    if (_face->missing.count(key)) return nullptr;
    TTF_Font* f = SizedFont(size);
    if (!f || !TTF_GlyphIsProvided32(f, codepoint)) {
        // A font that could not be sized is recorded here as well, so this key is not tried again.
        _face->missing[key] = true;
        return nullptr;
    }
    TTF_SetFontStyle(f, TtfStyle(style));
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(f, codepoint, &minx, &maxx, &miny, &maxy, &advance);
    // The style belongs to the shared font, so it is reset before other calls measure with it.
    TTF_SetFontStyle(f, TTF_STYLE_NORMAL);
    FontGlyph g;
    g.advance = advance;
    g.offsetX = minx < 0 ? minx : 0;
    // Blanks have nothing to rasterise.
    g.rasterised = codepoint == ' ' || codepoint == '\t';
    return &_face->glyphs.emplace(key, g).first->second;
}

const FontGlyph* Font::GetMetrics(uint32_t codepoint, int size, int style) {
    return Metrics(codepoint, size, style);
}

const FontGlyph* Font::GetGlyph(uint32_t codepoint, int size, int style) {
    FontGlyph* found = Metrics(codepoint, size, style);
    if (!found || found->rasterised) return found;
    // Packing may retire the atlas, which forgets every entry: the glyph is
    // stored again once it has its cell.
    FontGlyph g = *found;
    g.rasterised = true;
    TTF_Font* f = SizedFont(size);
    if (!f) return &(*found = g);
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
                SDL_BlitSurface(rgba, nullptr, _face->atlas->surface(), &dst);
                _face->atlas->MarkChanged();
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
    return &(_face->glyphs[GlyphKey(codepoint, size, style)] = g);
}
