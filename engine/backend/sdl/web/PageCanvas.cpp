#include "engine/backend/sdl/web/PageCanvas.h"

#include <SDL.h>
#include <emscripten.h>

// clang-format off
// The ImageData is a view of the module's memory, made again only when the
// surface moved or the memory grew (which replaces its buffer).
EM_JS(void, qd_page_show, (const void* pixels, int w, int h, const SDL_Rect* rects, int count), {
    var q = Module.qdPage || (Module.qdPage = {});
    var canvas = Module.canvas;
    if (q.canvas !== canvas) {
        q.canvas = canvas;
        q.ctx = canvas.getContext('2d', { alpha: false });
        q.image = null;
    }
    if (!q.ctx) return;
    if (!q.image || q.buffer !== HEAPU8.buffer || q.pixels !== pixels || q.w !== w || q.h !== h) {
        q.buffer = HEAPU8.buffer;
        q.pixels = pixels;
        q.w = w;
        q.h = h;
        q.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, w * h * 4), w, h);
    }
    for (var i = 0; i < count; i++) {
        var r = (rects >> 2) + i * 4;  // x, y, w, h
        q.ctx.putImageData(q.image, 0, 0, HEAP32[r], HEAP32[r + 1], HEAP32[r + 2], HEAP32[r + 3]);
    }
});

EM_JS(void, qd_page_forget, (), { Module.qdPage = null; });

// A throwaway WebGL context's renderer, written to `out` when it is a software one.
EM_JS(void, qd_page_software_webgl, (char* out, int size), {
    var gl = null;
    try { gl = document.createElement('canvas').getContext('webgl'); } catch (e) {}
    if (!gl) return;
    // The unmasked name where the page may read it; RENDERER itself in
    // browsers that no longer mask it.
    var info = gl.getExtension('WEBGL_debug_renderer_info');
    var text = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || '');
    var lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    if (/swiftshader|llvmpipe|softpipe|swrast|software|basic render/i.test(text)) stringToUTF8(text, out, size);
});
// clang-format on

PageCanvas::~PageCanvas() {
    if (_surface) SDL_FreeSurface(_surface);
    qd_page_forget();
}

SDL_Surface* PageCanvas::Surface(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    if (_surface && _surface->w == width && _surface->h == height) return _surface;
    if (_surface) SDL_FreeSurface(_surface);
    // Red first in memory: the bytes of a canvas's ImageData.
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    return _surface;
}

void PageCanvas::Show(const SDL_Rect* rects, int count) {
    if (_surface && count > 0) qd_page_show(_surface->pixels, _surface->w, _surface->h, rects, count);
}

std::string PageCanvas::SoftwareWebGl() {
    char name[256] = {0};
    qd_page_software_webgl(name, int(sizeof name));
    return name;
}
