/*
 * Measures how far the first finger or the held mouse button has travelled sideways since it went
 * down, and calls the delegate once that passes a threshold. Awake picks the input source and the
 * threshold; Update then drives Begin, Test and Reset from that source. _isTouch is the latch
 * between them: Move sets it, Test does nothing while it is set, and Begin or Reset clears it.
 */
#include "game/SlideTouchInput.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/TypeRegistry.h"

QD_REGISTER_COMPONENT(SlideTouchInput)

SlideTouchInput* SlideTouchInput::Add(GameObject* target) {
    if (!target) return nullptr;
    if (auto* existing = target->GetComponent<SlideTouchInput>()) return existing;
    return target->AddComponent<SlideTouchInput>();
}

void SlideTouchInput::Awake() {
    // On a screen 1000 pixels wide the threshold is 200, and a drag of exactly 200 sends nothing
    // yet. The width is read here only, so a later resize keeps the old threshold.
    _rotateDeltaSensibilityWidth = static_cast<float>(Screen::width()) * 0.2f;
    _useTouches = Application::isMobilePlatform() && !Application::isEditor();
}

void SlideTouchInput::Move(bool isLeft) {
    _isTouch = true;
    if (_callback) _callback(gameObject(), isLeft ? Direction::Left : Direction::Right);
}

void SlideTouchInput::Begin(glm::vec2 position) {
    _touchBegan = position;
    _touchMove = glm::vec2(0.0f);
    _isTouch = false;
}

void SlideTouchInput::Test(glm::vec2 position) {
    if (_isTouch) return;
    _touchMove = position;
    const float dx = _touchMove.x - _touchBegan.x;
    if (dx < -_rotateDeltaSensibilityWidth)
        Move(true);
    else if (dx > _rotateDeltaSensibilityWidth)
        Move(false);
}

void SlideTouchInput::Reset() {
    _touchBegan = glm::vec2(0.0f);
    _touchMove = glm::vec2(0.0f);
    _isTouch = false;
}

void SlideTouchInput::Update() {
    if (_useTouches) {
        if (Input::touchCount() <= 0) return;
        const Touch touch = Input::GetTouch(0);
        switch (touch.phase) {
            case TouchPhase::Began:
                Begin(touch.position);
                break;
            case TouchPhase::Moved:
                Test(touch.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                Reset();
                break;
            case TouchPhase::Stationary:
                break;
        }
        return;
    }
    // Desktop: the wheel gives a command of its own, whatever the button does.
    const float wheel = Input::mouseScrollDelta().y;
    // The wheel calls Move without looking at the latch, but Move still sets it. A wheel step
    // during a drag therefore uses up that drag's command.
    if (wheel > 0.0f)
        Move(true);
    else if (wheel < 0.0f)
        Move(false);
    if (Input::GetMouseButtonDown(0))
        Begin(Input::mousePosition());
    else if (Input::GetMouseButton(0))
        Test(Input::mousePosition());
    if (Input::GetMouseButtonUp(0)) Reset();
}
