// Pictograms as coverage masks (white, alpha = coverage) so any button can
// draw them in its own colour: speaker, bell, hammer, heart, arrows, ...
#pragma once

#include <string>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

class Icons {
  public:
    // Names: "sound", "wave", "noti", "ad", "refresh", "makebig", "hammer",
    // "heartplus", "share", "star", "help", "restart", "restore", "play",
    // "mail", "home", "heart", "trophy", "lock", "video", "plus", "pause",
    // "close", "check", "gift". Unknown names give an empty mask (logged).
    static Canvas Mask(const std::string& name, int size);
    // A diagonal "off" bar mask.
    static Canvas Slash(int size);
    // Draws a mask in a colour with a soft drop shadow below it.
    static void DrawIcon(Canvas& target, const Canvas& mask, float cx, float cy, const Color& color,
                         float shadowDy = 3, const Color& shadow = Color::Black(0.28f));
};

}  // namespace assetgen
