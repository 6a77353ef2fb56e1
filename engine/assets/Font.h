// A dynamic font (".ttf") rasterised with SDL2_ttf into one glyph atlas texture.
// Each glyph is rasterised once per (size, style) when first drawn; afterwards
// laying out text only reads the cache. The atlas also holds a small white
// block for underlines and solid quads.
//
// The atlas doubles one side at a time into a bigger copy (cells keep their
// place) up to a cap. When it is full at the cap, it is retired: a fresh small
// atlas takes its place, every cell is forgotten and the atlas generation goes
// up. Whoever laid text out against the old generation lays it out again (and so
// rasterises only what still shows); until then the old atlas lives on in the
// hands that hold it, so text drawn from it stays right. Glyphs of sizes that no
// longer show, and big one-off sizes, go with the retired atlas. A retirement in
// the frame right after another would drop glyphs that are on screen: then the
// atlas grows past the cap instead, and the cap with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Texture.h"

typedef struct _TTF_Font TTF_Font;

struct FontGlyph {
    int x = 0, y = 0, width = 0, height = 0;  // cell in the atlas, pixels
    int offsetX = 0;                          // cell's left edge relative to the pen
    int advance = 0;
    bool rasterised = false;  // the cell holds its pixels (metrics come first)
};

class Font : public Asset {
  public:
    static constexpr AssetKind kKind = AssetKind::Font;
    AssetKind kind() const override { return kKind; }

    enum Style : int { Normal = 0, Bold = 1, Italic = 2 };

    ~Font() override;
    static std::shared_ptr<Font> FromTtf(std::vector<uint8_t> bytes, const std::string& name);
    static std::shared_ptr<Font> LoadFile(const std::string& path);
    // Another font asset of the same file: it shares the open font, the glyph
    // cache and the atlas (two resource paths holding one font file).
    static std::shared_ptr<Font> SharingFace(const Font& other);
    // The font file's bytes.
    const std::vector<uint8_t>& bytes() const;

    // Null when the font cannot render the code point at that size.
    const FontGlyph* GetGlyph(uint32_t codepoint, int size, int style);
    // The advance and offset only: nothing is rasterised into the atlas, so
    // measuring text at sizes that are then not drawn costs no atlas space.
    const FontGlyph* GetMetrics(uint32_t codepoint, int size, int style);
    int Kerning(uint32_t previous, uint32_t codepoint, int size);
    int LineHeight(int size);
    int Ascent(int size);

    // The current atlas; another one after a retirement (see atlasGeneration).
    const std::shared_ptr<Texture>& texture() const;
    // Goes up each time the atlas is retired: cells handed out before are gone.
    uint32_t atlasGeneration() const;
    // The atlas starts square and fills up to kAtlasCapTexels (512 x 1024, the
    // text of a game's screens and popups) before it is retired; no side
    // goes past kMaxAtlas.
    static constexpr int kInitialAtlas = 512;
    static constexpr int64_t kAtlasCapTexels = 512 * 1024;
    static constexpr int kMaxAtlas = 4096;
    // Centre of the white block, in atlas pixels.
    float whiteU() const { return 2.0f; }
    float whiteV() const { return 2.0f; }
    size_t glyphCount() const;

  private:
    // The open font file with what it has rasterised; shared by the assets of one file.
    struct Face {
        ~Face();
        std::vector<uint8_t> bytes;  // SDL_ttf reads from this memory
        TTF_Font* ttf = nullptr;     // at ttfSize
        int ttfSize = 0;
        std::unordered_map<uint64_t, FontGlyph> glyphs;
        std::unordered_map<uint64_t, bool> missing;
        // Kerning by (size, previous, code point): asking SDL_ttf means moving the
        // open font to that size, which drops its caches.
        std::unordered_map<uint64_t, int> kerning;
        std::shared_ptr<Texture> atlas;
        uint32_t generation = 1;
        int64_t capTexels = kAtlasCapTexels;  // the size up to which the atlas grows
        uint64_t retiredFrame = 0;            // engine frame of the last retirement
        bool retired = false;                 // there was one
        int shelfLeft = 0;                    // left edge of the column being packed
        int shelfX = 0, shelfY = 0, shelfH = 0;
    };

    FontGlyph* Metrics(uint32_t codepoint, int size, int style);
    TTF_Font* SizedFont(int size);
    bool Pack(int w, int h, int& x, int& y);
    // A fresh atlas with the white block; the packer starts over.
    static void StartAtlas(Face& face, int side);
    static bool GrowAtlas(Face& face, int width, int height);
    // Replaces a full atlas by a fresh one and forgets every cell (see above).
    void Retire();

    std::shared_ptr<Face> _face;
};
