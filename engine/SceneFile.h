// Scenes built from "<assetsDir>/Scenes/<Name>.scene.xml":
//
//   <Scene name="Game">
//     <Object name="UI Root"> ... </Object>
//     <Object name="Root"/>
//   </Scene>
//
// Each <Object> under <Scene> becomes a root object of the loaded scene;
// references between them are scene paths ("UI Root/Camera").
#pragma once

#include <functional>
#include <string>

class SceneFile {
  public:
    static constexpr const char* kFolder = "Scenes/";
    // Reads the named scene file and returns what builds its objects; empty
    // (logged) when there is no such file, so the current scene stays.
    static std::function<void()> Prepare(const std::string& name);
    // Prepares and builds at once; false (logged) when there is no such file.
    static bool Build(const std::string& name);
};
