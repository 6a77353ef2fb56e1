// The tutorial atlas "Tutorial/Prefab_Tutorial": one illustration per page
// (basic merge and tap, star blocks, hearts, ice), a pointing hand, an
// arrow and page dots.
#pragma once

#include "tools/assetgen/AtlasBuilder.h"
#include "tools/assetgen/Canvas.h"

namespace assetgen {

class TutorialArt {
  public:
    static Canvas Hand(int size);
    static void FillAtlas(AtlasBuilder& atlas);
};

}  // namespace assetgen
