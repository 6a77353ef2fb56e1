// A decoded picture kept in memory as 32-bit RGBA pixels. Renderers make their
// own device textures from it lazily and remake them when `version` changes
// (a glyph cache that gained glyphs, pixels set by code).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

struct SDL_Surface;

class Texture : public Asset, public std::enable_shared_from_this<Texture> {
  public:
    static constexpr AssetKind kKind = AssetKind::Texture;
    AssetKind kind() const override { return kKind; }

    ~Texture() override;

    // A blank texture of the given size filled with one colour (RGBA bytes).
    static std::shared_ptr<Texture> Create(int width, int height, uint32_t rgba = 0xFFFFFFFFu);
    // Decodes PNG (or any format SDL_image reads) from memory; null with a log line on failure.
    static constexpr uint32_t kMaxSide = 8192;  // pixels on a side of any texture
    static std::shared_ptr<Texture> Decode(const std::vector<uint8_t>& bytes, const std::string& name);
    static std::shared_ptr<Texture> LoadFile(const std::string& path);
    // The pixels as a PNG file's bytes; empty (logged) on failure.
    std::vector<uint8_t> EncodePng() const;
    // Takes ownership of an RGBA32 surface.
    static std::shared_ptr<Texture> Adopt(SDL_Surface* rgbaSurface);

    int width() const { return _width; }
    int height() const { return _height; }
    SDL_Surface* surface() const { return _surface; }  // SDL_PIXELFORMAT_RGBA32
    uint32_t version() const { return _version; }
    void MarkChanged() { ++_version; }
    void SetPixel(int x, int y, uint32_t rgba);
    uint32_t GetPixel(int x, int y) const;
    // Colours fully transparent pixels like their visible neighbours (done on load;
    // call it after drawing pixels by code).
    void BleedEdges();
    // Replaces the pixels with a bigger surface that keeps the old ones at the top-left.
    void Grow(int width, int height);

  private:
    SDL_Surface* _surface = nullptr;
    int _width = 0;
    int _height = 0;
    uint32_t _version = 1;
};
