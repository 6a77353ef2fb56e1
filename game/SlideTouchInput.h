// Turns a horizontal swipe into a left or right command, one per touch. On
// the desktop the mouse wheel does the same (up: left, down: right).
//
//   SlideTouchInput::Add(target)->SetDelegate([](GameObject* obj, SlideTouchInput::Direction d) { ... });
#pragma once

#include <functional>
#include <glm/glm.hpp>

#include "engine/Component.h"

class SlideTouchInput : public Component {
    QD_COMPONENT(SlideTouchInput)
  public:
    enum class Direction : int { Left = 0, Right = 1 };
    using SlideDelegate = std::function<void(GameObject* target, Direction direction)>;

    // The component on `target`, added when missing.
    static SlideTouchInput* Add(GameObject* target);
    void SetDelegate(SlideDelegate del) { _callback = std::move(del); }
    // Sends one command and blocks further ones until the touch ends.
    void Move(bool isLeft);

    void Awake() override;
    void Update() override;

    SlideDelegate _callback;
    bool _isTouch = false;
    glm::vec2 _touchBegan{0.0f};
    glm::vec2 _touchMove{0.0f};
    // Horizontal distance that makes a swipe: 0.2 of the screen width.
    float _rotateDeltaSensibilityWidth = 0.0f;
    // Read the device's touches (phones) instead of the mouse.
    bool _useTouches = false;

  private:
    void Begin(glm::vec2 position);
    void Test(glm::vec2 position);
    void Reset();
};
