// Fills the bars around the letterboxed design area with the game's background
// instead of black: copies of the picture at the design area's scale, mirrored
// on every other step, so its gradient and pattern run on across the edges.
// Used by the window for both its GPU and its software presentation.
#pragma once

#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct ViewportFit;

class BarFill {
  public:
    BarFill() = default;
    BarFill(const BarFill&) = delete;
    BarFill& operator=(const BarFill&) = delete;
    ~BarFill();

    // Reads the picture; false (the bars stay black) when it cannot be read.
    bool Load(const std::string& path);
    bool loaded() const { return _plain != nullptr; }
    // Everything outside `box` in a window surface / renderer output of that size.
    void Fill(SDL_Surface* dst, const ViewportFit& box) const;
    void Fill(SDL_Renderer* renderer, int outputWidth, int outputHeight, const ViewportFit& box);

  private:
    // The copy for the tile `kx`, `ky` steps from the design area.
    SDL_Surface* Mirror(int kx, int ky) const;

    SDL_Surface* _plain = nullptr;
    SDL_Surface* _flipX = nullptr;
    SDL_Surface* _flipY = nullptr;
    SDL_Surface* _flipXY = nullptr;
    SDL_Texture* _texture = nullptr;  // for the renderer, made on first use
    SDL_Renderer* _textureOwner = nullptr;
};
