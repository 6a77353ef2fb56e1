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

#include <string>

class SceneFile {
public:
    static constexpr const char* kFolder = "Scenes/";
    // Builds the named scene's objects; false (logged) when there is no such file.
    static bool Build(const std::string& name);
    static bool Exists(const std::string& name);
};
