// Full-screen and standalone textures: the loading pictures "LoadingImg/l-01"
// to "l-07", the game and title backgrounds, the title logo, the default
// friend picture and the letterbox fills.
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

    // Writes every texture under assetsRoot; false when a file failed.
    static bool WriteAll(const std::string& assetsRoot, const std::string& sheetsDir);
};

}  // namespace assetgen
