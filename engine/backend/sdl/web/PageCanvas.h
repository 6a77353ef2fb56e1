// Software frames onto the page's canvas. SDL's own window surface on the
// page is the window's size in CSS pixels (a third of a phone's canvas at
// device scale 3) and is copied whole, pixel by pixel, at every update; this
// one is the canvas's own pixel size, in the canvas's byte order (red first),
// and only the changed rectangles go to the page, straight from the module's
// memory (putImageData with a dirty rectangle).
//
// Also says, before any renderer is made, whether the page's WebGL draws in
// software (SwiftShader, llvmpipe, ...): the canvas can hold one kind of
// context only, so the choice has to be made before SDL takes it for WebGL.
#pragma once

#include <string>

struct SDL_Surface;
struct SDL_Rect;

class PageCanvas {
  public:
    PageCanvas() = default;
    ~PageCanvas();
    PageCanvas(const PageCanvas&) = delete;
    PageCanvas& operator=(const PageCanvas&) = delete;

    // The surface frames are drawn into, `width` x `height` (the canvas's
    // pixels); made anew when the size changed (its content is then undefined).
    SDL_Surface* Surface(int width, int height);
    // Sends these rectangles of the surface to the canvas.
    void Show(const SDL_Rect* rects, int count);

    // The renderer name of the page's WebGL when it is a software one, "" when
    // it runs on a GPU or the page has no WebGL.
    static std::string SoftwareWebGl();

  private:
    SDL_Surface* _surface = nullptr;
};
