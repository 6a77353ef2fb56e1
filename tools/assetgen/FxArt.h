// The effect atlas "InGame/Fx/Prefab_InGame_Fx": glows, sparkles, star
// bursts, glass shards for the clear particles, combo and grade words,
// flying hearts, the gift box and the big item pictures.
#pragma once

#include <string>

#include "tools/assetgen/AtlasBuilder.h"
#include "tools/assetgen/Canvas.h"

namespace assetgen {

class FxArt {
  public:
    // A word filled with a vertical gradient, outlined and shadowed.
    static Canvas Word(const std::string& text, int pointSize, const Color& top, const Color& bottom,
                       const Color& outline, int outlinePx);
    static Canvas StarBurst(int size, const Color& color, int rays);
    static Canvas GiftBox(int size, bool lidOnly, bool bodyOnly);

    static void FillAtlas(AtlasBuilder& atlas);
};

}  // namespace assetgen
