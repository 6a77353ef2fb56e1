// Every sound of the game: the music "BackgroundSound" and "Result", the
// big-block clears "BigBlock_1" to "BigBlock_5", the click "UI_Button" and
// the named effects under "Sound/SE/", "Sound/SE_BGHold/" (music ducked
// while they play) and "Sound/SE_BGOff/" (music paused).
#pragma once

#include <string>

namespace assetgen {

class SoundArt {
  public:
    static bool WriteAll(const std::string& assetsRoot);
};

}  // namespace assetgen
