// The interface atlas "Common/Prefab_Common_UI": item buttons, switch
// buttons, popup frames, buttons, check boxes, HUD panels, gauges, the
// touch mark and the wait indicator.
#pragma once

#include <string>

#include "tools/assetgen/AtlasBuilder.h"
#include "tools/assetgen/Canvas.h"

namespace assetgen {

class UiArt {
  public:
    // Glossy nine-slice button face in a colour.
    static Canvas Button(int width, int height, const Color& color);
    // Round button with a white icon; `off` greys it and crosses it out.
    static Canvas RoundButton(int size, const Color& color, const std::string& icon, bool off);
    // Square item tile; `off` is the used or empty look.
    static Canvas ItemTile(int size, const Color& color, const std::string& icon, bool off);
    static Canvas Panel(int size, int radius, const Color& top, const Color& bottom, const Color& border,
                        bool shadow);
    static Canvas Ribbon(int width, int height, const Color& color);

    static void FillAtlas(AtlasBuilder& atlas);
};

}  // namespace assetgen
