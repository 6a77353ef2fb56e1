// The widget gallery's art: the atlas "Widgets/Prefab_Widgets_UI" (section
// cards, caption bars, list rows, radio marks, the combo box's drop-down
// arrow) and the picture "Widgets/Gallery_Map" that the drag demo moves.
#pragma once

#include <string>

#include "tools/assetgen/AtlasBuilder.h"
#include "tools/assetgen/Canvas.h"

namespace assetgen {

class WidgetArt {
  public:
    static void FillAtlas(AtlasBuilder& atlas);
    // A wide landscape of hills and the game's blocks, 1000 x 560.
    static Canvas Map();
    static bool WriteAll(const std::string& assetsRoot);
};

}  // namespace assetgen
