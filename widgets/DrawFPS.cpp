/*
 * Update counts frames and publishes the count once more than a second has passed, then starts
 * again from zero. OnGUI only draws the last published count.
 */
#include "widgets/DrawFPS.h"

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"

QD_REGISTER_COMPONENT(DrawFPS)

void DrawFPS::Awake() {
    _time = float(Time::timeSinceLevelLoad());
    const float w = float(Screen::width()), h = float(Screen::height());
    _text.fontSize = static_cast<int>(h * 0.02f);
    _textRect = glm::vec4(w * 0.5f - 30.0f, h * 0.05f, 30.0f, 30.0f);
}

void DrawFPS::Update() {
    ++_fps;
    const float now = float(Time::timeSinceLevelLoad());
    if (now - _time > 1.0f) {
        _lastFPS = _fps;
        _time = now;
        _fps = 0;
    }
}

void DrawFPS::OnGUI() {
    // The text is rebuilt only when the number changes. "FPS : 0" has 7 characters, so a shorter
    // line also forces a rebuild.
    if (_shown != _lastFPS || _line.size() < 7) {
        _shown = _lastFPS;
        _line = "FPS : " + std::to_string(_lastFPS);
    }
    GUI::Label(_textRect, _line, _text);
}
