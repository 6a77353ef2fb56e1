// The frame rate, counted over each second of scene time and drawn on the
// immediate-mode pass as "FPS : " and the count, near the top of the screen.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/Component.h"
#include "toolkit/GUI.h"

class DrawFPS : public Component {
    QD_COMPONENT(DrawFPS)
  public:
    int _fps = 0;  // frames counted in the running second
    int _lastFPS = 0;
    float _time = 0.0f;
    GUIStyle _text;
    glm::vec4 _textRect{0.0f};

    void Awake() override;
    void Update() override;
    void OnGUI() override;
    const std::string& line() const { return _line; }

  private:
    std::string _line = "FPS : 0";
    int _shown = 0;
};
