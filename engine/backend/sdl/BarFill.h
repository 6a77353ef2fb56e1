// Fills the bars around the letterboxed design area with the game's background
// instead of black: copies of the picture at the design area's scale, mirrored
// on every other step, so its gradient and pattern run on across the edges.
// Used by the window for both its GPU and its software presentation. The
// picture is read when first drawn (a window the design area fills has no
// bars, and its first frame does not wait for the picture); the mirrored
// copies when a bar first needs them.
#pragma once

#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;
struct ViewportFit;

class BarFill {
  public:
    BarFill() = default;
    BarFill(const BarFill&) = delete;
    BarFill& operator=(const BarFill&) = delete;
    ~BarFill();

    // The picture to use, read on first use.
    void SetPicture(const std::string& path);
    // Reads it now if not yet done; false (the bars stay black) when it cannot be read.
    bool Load();
    bool loaded() const { return _plain != nullptr; }
    // Everything outside `box` in a window surface / renderer output of that size.
    void Fill(SDL_Surface* dst, const ViewportFit& box);
    void Fill(SDL_Renderer* renderer, int outputWidth, int outputHeight, const ViewportFit& box);
    // The picture itself into `rect` of a window surface (the window's first
    // frames, before the game has drawn a picture of its own); false without it.
    bool FillRect(SDL_Surface* dst, const SDL_Rect& rect);

  private:
    // The copy for the tile `kx`, `ky` steps from the design area.
    SDL_Surface* Mirror(int kx, int ky);

    std::string _path;
    bool _tried = false;  // the picture was read, or could not be
    SDL_Surface* _plain = nullptr;
    SDL_Surface* _flipX = nullptr;
    SDL_Surface* _flipY = nullptr;
    SDL_Surface* _flipXY = nullptr;
    SDL_Texture* _texture = nullptr;  // for the renderer, made on first use
    SDL_Renderer* _textureOwner = nullptr;
};
