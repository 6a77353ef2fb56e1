// Draws a DrawList with an SDL renderer into its current target, which is
// 720 x 1280 design pixels times a scale (1 unless set: a window's software
// canvas is drawn at the window's own resolution, so positions, clipping and
// blurred regions are scaled on the way in and nothing is resampled after). Device textures are made from
// Texture pixels on first use and kept until the Texture is gone or changes; blurred regions are kept until
// the list is rebuilt.
//
// Given the surface a software renderer draws into, axis-aligned textured
// quads skip SDL and go through SoftBlitter straight into its pixels (SDL's
// scaled, colour-modulated blits are its slowest path); the rest still goes
// through the renderer, flushed in between so that the order holds.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Rect;
class SoftBlitter;
struct BlitRect;
class Texture;

class DrawListRenderer {
  public:
    explicit DrawListRenderer(SDL_Renderer* renderer, SDL_Surface* softwareTarget = nullptr);
    ~DrawListRenderer();
    DrawListRenderer(const DrawListRenderer&) = delete;
    DrawListRenderer& operator=(const DrawListRenderer&) = delete;

    // Clears the target to `clear` (RGBA) and draws every batch in order.
    void Draw(const DrawList& list, uint32_t clear = 0x000000FFu);
    // The same, inside the given rectangles only, over pixels the target kept
    // from an earlier draw; false (nothing drawn) when it cannot be done that
    // way: not drawing into a software surface, or a texture's pixels changed
    // since the last draw (which the list's damage does not know).
    bool DrawRegions(const DrawList& list, uint32_t clear, const std::vector<DamageRect>& regions);
    // Target pixels per design pixel; regions given to DrawRegions are in target pixels.
    void SetScale(float scale);
    float scale() const { return _scale; }
    SDL_Renderer* renderer() const { return _renderer; }
    // Quads and SDL calls of the last draw, each counted once.
    int drawCalls() const { return _drawCalls; }
    size_t cachedTextures() const { return _textures.size(); }
    // Device textures made of a part of a Texture (software: the quads that
    // are not plain rectangles), and the texels they hold in all.
    size_t cachedParts() const { return _parts.size(); }
    size_t cachedPartTexels() const;
    // Software: texel ranges kept resampled to the size they are drawn at
    // (SoftBlitter), and the texels they hold in all (capped).
    size_t scaledImages() const;
    size_t scaledImageTexels() const;
    uint64_t scaledImagesMade() const;

  private:
    struct Entry {
        std::weak_ptr<const Texture> owner;
        bool owned = false;
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
        int width = 0, height = 0;
    };
    // A part of a Texture as its own device texture: [x, x + width) x [y, y + height).
    struct PartEntry {
        std::weak_ptr<const Texture> owner;
        bool owned = false;
        const Texture* texture = nullptr;
        SDL_Texture* part = nullptr;
        uint32_t version = 0;
        int x = 0, y = 0, width = 0, height = 0;
    };
    struct BlurEntry {
        SDL_Texture* texture = nullptr;
        uint64_t listVersion = ~0ull;
        int width = 0, height = 0;
    };

    SDL_Texture* Resolve(const Texture* texture);
    // Draws a textured quad that is not a plain rectangle through SDL, from a
    // device texture of only the texels it reaches: a copy of the whole
    // Texture would sit next to the pixels the blitter reads.
    void DrawQuadFromPart(const Texture* texture, const SDL_Vertex* quad);
    SDL_Texture* ResolvePart(const Texture* texture, int x, int y, int width, int height);
    // `region`: the blurred rectangle in target pixels.
    void DrawBlur(const DrawBatch& batch, const SDL_Rect& region, size_t blurIndex, uint64_t listVersion);
    // The list's vertices in target pixels: its own at scale 1, else a scaled copy (kept storage).
    void PrepareVertices(const DrawList& list);
    void PurgeGone();
    // Software renderer: plain rectangles go through the (much faster) blitter.
    void DrawBatchAsRects(const DrawBatch& batch, SDL_Texture* texture, const DrawList& list);
    // The same straight into the target surface; quads that are not plain rectangles go to SDL.
    void BlitBatch(const DrawBatch& batch, const DrawList& list, const BlitRect& clip);
    // Runs SDL's queued drawing before pixels are written directly.
    void FlushSdl();
    // Clears and draws the batches clipped to `region` (null: the whole target).
    void DrawPass(const DrawList& list, uint32_t clear, const DamageRect* region);
    // Records the version of every texture the list uses; true when one changed.
    bool NoteTextures(const DrawList& list);

    SDL_Renderer* _renderer;
    std::unordered_map<const Texture*, Entry> _textures;
    std::vector<BlurEntry> _blurs;
    std::vector<PartEntry> _parts;
    std::vector<std::pair<const Texture*, uint32_t>> _textureVersions;  // as of the last draw
    std::vector<uint32_t> _pixels, _small, _scratch;
    float _scale = 1.0f;
    static constexpr size_t kBandBytes = 640 * 1024;
    static constexpr int kFewestBandRows = 32;
    // Rows whose quads this pass counts (a quad drawn in several bands counts in one).
    int _countY0 = -(1 << 30), _countY1 = 1 << 30;
    // Rows of the band or region being drawn: quads wholly above or below are passed over.
    float _rowsY0 = -1e30f, _rowsY1 = 1e30f;
    bool Counted(float top) const { return top >= float(_countY0) && top < float(_countY1); }
    const SDL_Vertex* _vertices = nullptr;  // this draw's, in target pixels
    std::vector<DrawVertex> _scaledVertices;
    uint64_t _lastVersion = ~0ull;
    int _drawCalls = 0;
    bool _software = false;
    SDL_Surface* _surface = nullptr;
    std::unique_ptr<SoftBlitter> _blitter;
    bool _sdlPending = false;  // SDL has drawing queued that the surface does not show yet
};
