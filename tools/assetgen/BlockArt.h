// Drawings of the puzzle pieces: the three block colours (each with its own
// emblem shape: blue circle, green triangle, red diamond), star blocks,
// links, hearts and ice. Sizes are free so the same drawings serve the
// block atlas (80 and 160 px) and the illustrations.
#pragma once

#include "tools/assetgen/AtlasBuilder.h"
#include "tools/assetgen/Canvas.h"

namespace assetgen {

enum class BlockColor { Blue = 1, Green = 2, Red = 3 };

struct BlockPalette {
    Color base, light, dark, outline;
    static BlockPalette For(BlockColor c);
    static BlockPalette Star();
};

class BlockArt {
  public:
    static Canvas Block(BlockColor color, int size, bool big);
    static Canvas StarBlock(int size, bool big);
    // Emblem shape of a colour centred at (cx, cy) with radius r.
    static Shape Emblem(BlockColor color, float cx, float cy, float r);
    static Canvas Heart(int size, bool lit);
    static Canvas Ice(int size, bool cracked);
    static Canvas IceShine(int size);
    // White connector pieces, tinted with the link colour at run time.
    static Canvas Link(int length, int thickness, bool horizontal);
    static Canvas ChainGlow(int size);
    static Canvas WhiteGlowSquare(int size, float radius);
    static Canvas MergeFlash(int size, bool good);
    static Canvas BreakIcon(BlockColor color, int size);

    // Adds every sprite of "InGame/Block/Prefab_Battle_Block".
    static void FillAtlas(AtlasBuilder& atlas);
};

}  // namespace assetgen
