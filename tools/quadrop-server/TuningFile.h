// The tuning values the server replays games with, read from the same file
// the game reads them from: the "GameFactor" component of a scene file
// (assets/Scenes/Game.scene.xml, or a copy a deployment ships). Fields the
// file leaves out keep their defaults, as they do in the game.
#pragma once

#include <string>

#include "board/core/CoreTuning.h"

class TuningFile {
  public:
    // The Game scene under an assets folder.
    static std::string SceneOf(const std::string& assetsDir);
    // False with a reason when the file cannot be read, has no GameFactor
    // component, or holds a value that is not a number.
    static bool Load(const std::string& path, CoreTuning& out, std::string& error);
};
