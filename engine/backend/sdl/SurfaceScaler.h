// Puts a software frame into a larger surface: on a page, the 720 x 1280
// design frame into the canvas at the device's pixel ratio (the desktop
// window draws at its own resolution and needs none of this). Letterboxed,
// bilinear, and a part at a time. Every destination pixel is
// sampled from the same place whether the whole frame or only a damaged
// rectangle of it is scaled, so a frame put together from parts equals one
// scaled whole.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/DrawDamage.h"

struct SDL_Surface;
struct SDL_Rect;

class SurfaceScaler {
  public:
    // `box`: where the frame goes in the destination, in whole pixels.
    void SetLayout(int frameWidth, int frameHeight, int boxX, int boxY, int boxWidth, int boxHeight);
    // Scales the destination pixels that frame rectangle `part` reaches (inside the box);
    // returns them in `out`. ARGB / XRGB destinations (and ABGR / XBGR, a page's canvas
    // order) are written directly, others through SDL.
    bool Put(const SDL_Surface* frame, SDL_Surface* dst, const DamageRect& part, SDL_Rect& out) const;
    // Clears everything outside the box to black.
    void ClearBars(SDL_Surface* dst) const;

  private:
    struct Tap {
        int index;          // first source texel
        uint32_t fraction;  // weight of the next one, 0..256
    };
    void Map(std::vector<Tap>& taps, int boxSize, int frameSize);

    int _frameW = 0, _frameH = 0;
    int _boxX = 0, _boxY = 0, _boxW = 0, _boxH = 0;
    std::vector<Tap> _columns, _rows;  // per destination column / row of the box
};
