// Texel ranges of Textures kept resampled to the size they are drawn at, from
// one frame to the next: a window's canvas draws the design area at its own
// scale, so nearly every quad is scaled, and most are drawn at the same size
// frame after frame. Each image holds the bilinear texels, not yet tinted, so
// a quad blended from one draws exactly what sampling it afresh would, in any
// colour.
//
// An image is made the third frame its quad is seen at that size (a quad
// whose size animates is never kept); sightings before only take a slot.
// Slots are a fixed table made once, so looking up and noting quads does not
// allocate; images are dropped least recently used first when their texels
// would pass the cap, when their Texture is gone (PurgeGone) or repainted
// (DropOldVersions), and all at once on Clear (a new scale).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Texture;

class ScaledImages {
  public:
    struct Key {
        const Texture* texture = nullptr;
        uint32_t version = 0;
        int sx = 0, sy = 0, sw = 0, sh = 0;  // the texel range
        int w = 0, h = 0;                    // the size drawn at
        int flips = 0;                       // 1: mirrored left to right, 2: top to bottom
        bool operator==(const Key&) const = default;
    };
    struct Image {
        Key key;
        std::weak_ptr<const Texture> owner;
        bool owned = false;   // owner set: a freed Texture is told from one at the same address
        bool used = false;    // slot taken
        bool filled = false;  // texels hold the image
        uint8_t frames = 0;   // frames it was seen in before it was filled
        uint64_t lastFrame = 0;
        // w x h RGBA texels, then one word per row: nonzero when the row is one texel value.
        std::vector<uint32_t> texels;
        const uint32_t* row(int j) const { return texels.data() + size_t(j) * key.w; }
        bool uniformRow(int j) const { return texels[size_t(key.w) * key.h + size_t(j)] != 0; }
    };

    static constexpr size_t kDefaultMostTexels = 2u << 20;  // 8 MB

    explicit ScaledImages(size_t mostTexels = kDefaultMostTexels);

    // Starts a frame: images seen in it count as used after those of earlier ones.
    void NextFrame() { ++_frame; }
    // The image for `key`: ready to draw from, or worth filling now (`fill`
    // set: Reserve or Skip it), or null when the quad is to be sampled directly
    // (first seen, too big, not worth it, or the table is full).
    Image* Find(const Key& key, const Texture& texture, bool& fill);
    // Sizes the texels of an image to be filled; false when they do not fit.
    bool Reserve(Image& image);
    // Marks the image filled (its per-row flags from its texels).
    void Filled(Image& image);
    // Never fills this one: sampled directly it costs no more (its source rows are one colour each).
    void Skip(Image& image);
    // Drops the images of Textures that are gone.
    void PurgeGone();
    // Drops the images of `texture` made of other versions of its pixels.
    void DropOldVersions(const Texture* texture, uint32_t version);
    void Clear();

    size_t images() const { return _ready; }
    size_t texels() const { return _texels; }
    size_t mostTexels() const { return _mostTexels; }
    uint64_t made() const { return _made; }  // images filled so far

  private:
    static constexpr size_t kSlots = 4096;  // a power of two
    static constexpr size_t kMostUsed = kSlots / 2;
    static constexpr int kFramesBeforeKept = 2;
    static constexpr uint8_t kNever = 255;  // `frames` of a quad not worth keeping

    static size_t Hash(const Key& key);
    Image* Lookup(const Key& key);
    void Erase(size_t slot);
    // Frees images used before this frame, oldest first, until `need` more
    // texels fit; a freed buffer big enough passes to `into` (no allocation).
    bool MakeRoom(size_t need, Image& into);
    // Drops the slots of quads seen once and not this frame.
    void DropSightings();
    void Release(Image& image);

    std::vector<Image> _slots;
    size_t _used = 0, _ready = 0, _texels = 0, _mostTexels;
    uint64_t _frame = 1, _made = 0;
};
