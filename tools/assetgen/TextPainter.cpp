/*
 * Turns strings into alpha masks with SDL_ttf and stamps them onto canvases in chosen colours.
 * DrawCentered calls Render for the letters and again for the outline; Render takes its font from
 * Font, which opens each size once and keeps it. The library is started by the single shared
 * instance, and if that fails Render returns an empty canvas, which DrawCentered skips.
 */
#include "tools/assetgen/TextPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>

namespace assetgen {

namespace {
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

TextPainter& TextPainter::Instance() {
    static TextPainter painter;
    return painter;
}

TextPainter::TextPainter() : _fontPath(kFontPath) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        std::fprintf(stderr, "assetgen: TTF_Init failed: %s\n", TTF_GetError());
        return;
    }
    _ready = true;
}

TextPainter::~TextPainter() {
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (auto& [size, font] : _fonts) TTF_CloseFont(font);
    if (_ready) TTF_Quit();
}

TTF_Font* TextPainter::Font(int pointSize) {
    auto it = _fonts.find(pointSize);
    if (it != _fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(_fontPath.c_str(), pointSize);
    if (!font)
        std::fprintf(stderr, "assetgen: cannot open font %s: %s\n", _fontPath.c_str(), TTF_GetError());
    else
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // A failed open is stored as null too, so the error for a size is printed once.
    _fonts[pointSize] = font;
    return font;
}

Canvas TextPainter::Render(const std::string& text, int pointSize, int outline) {
    if (!_ready || text.empty()) return {};
    TTF_Font* font = Font(pointSize);
    if (!font) return {};
    // The outline is a setting of the cached font, so it is set for this call and put back to 0
    // right after.
    TTF_SetFontOutline(font, outline);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_SetFontOutline(font, 0);
    if (!rendered) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return {};
    Canvas out(rgba->w, rgba->h);
    // Rows are pitch bytes apart, which can be more than 4 * width; in RGBA32 alpha is the fourth
    // byte of a pixel.
    const auto* bytes = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            out.At(x, y) = {1, 1, 1, bytes[y * rgba->pitch + x * 4 + 3] / 255.0f};
    SDL_FreeSurface(rgba);
    return out;
}

void TextPainter::DrawCentered(Canvas& target, const std::string& text, float cx, float cy, int pointSize,
                               const Color& fill, int outline, const Color& outlineColor, int shadowDy,
                               const Color& shadowColor) {
    Canvas body = Render(text, pointSize);
    if (body.empty()) return;
    if (outline > 0) {
        Canvas ring = Render(text, pointSize, outline);
        int ox = int(cx - ring.width() / 2.0f), oy = int(cy - ring.height() / 2.0f);
        if (shadowDy != 0) target.DrawSilhouette(ring, ox, oy + shadowDy, shadowColor);
        target.DrawSilhouette(ring, ox, oy, outlineColor);
        // The ring mask is larger by the outline on each side, so the letters move in by that much
        // to sit inside it.
        target.DrawSilhouette(body, ox + outline, oy + outline, fill);
        return;
    }
    int ox = int(cx - body.width() / 2.0f), oy = int(cy - body.height() / 2.0f);
    if (shadowDy != 0) target.DrawSilhouette(body, ox, oy + shadowDy, shadowColor);
    target.DrawSilhouette(body, ox, oy, fill);
}

}  // namespace assetgen
