// The tuning values a designer set on the "GameFactor" object of a scene
// file, read with the engine's own field reader.
#pragma once

#include <string>

class GameFactor;

class SceneFactor {
  public:
    // The Game scene of the built-in resource tree.
    static std::string DefaultScene();
    // False with `error` set when the file or its GameFactor component is missing.
    static bool Load(const std::string& sceneFile, GameFactor& factor, std::string& error);
};
