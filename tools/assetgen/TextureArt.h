// Full-screen and standalone textures: the loading pictures "LoadingImg/l-01"
// to "l-07", the game and title backgrounds, the title logo, the default
// friend picture, the letterbox fills and the application icon
// ("Icon/quadrop_<size>" in the desktop icon sizes).
#pragma once

#include <string>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

class TextureArt {
  public:
    static Canvas LoadingPicture(int index);  // 1 .. 7, 720 x 1280
    static Canvas GameBackground();
    static Canvas TitleBackground();
    static Canvas Logo();
    static Canvas DefaultFriend();
    // Square application icon: four blocks merging on a rounded tile.
    static Canvas AppIcon(int size);
    static constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

    // Writes every texture under assetsRoot; false when a file failed.
    static bool WriteAll(const std::string& assetsRoot, const std::string& sheetsDir);
};

}  // namespace assetgen
