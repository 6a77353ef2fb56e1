/*
 * Turns pointer and key events into state that can be polled, and answers the static queries from
 * the current engine's copy of it. Event calls update what is held and raise one-frame flags;
 * NewFrame clears those flags but leaves held buttons and keys alone. It therefore has to run
 * before a frame's events are fed in, or they would be wiped before anyone reads them. Left-button
 * events also pass through the touch calls as finger 0.
 */
#include "engine/Input.h"

#include <algorithm>

#include "engine/Engine.h"

void InputState::NewFrame() {
    std::erase_if(_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    _mouseDown.fill(false);
    _mouseUp.fill(false);
    _keysDown.fill(false);
    _keysUp.fill(false);
    _wheel = glm::vec2(0.0f);
}

Touch* InputState::Find(int fingerId) {
    for (Touch& t : _touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void InputState::TouchDown(int fingerId, glm::vec2 position) {
    // Keeps one entry per finger id: a finger already listed starts again in place.
    if (Touch* t = Find(fingerId)) {
        t->phase = TouchPhase::Began;
        t->position = position;
        return;
    }
    _touches.push_back(Touch{fingerId, TouchPhase::Began, position, glm::vec2(0.0f)});
}

void InputState::TouchMove(int fingerId, glm::vec2 position) {
    Touch* t = Find(fingerId);
    if (!t) return;
    // Adds up over the frame, so it must come before the position is overwritten: x going 10, 14,
    // 20 gives 4 + 6 = 10.
    t->deltaPosition += position - t->position;
    t->position = position;
    // A touch that begins and moves within one frame still reads as Began.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void InputState::TouchUp(int fingerId, glm::vec2 position, bool canceled) {
    Touch* t = Find(fingerId);
    if (!t) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    // The entry stays listed until the next NewFrame, so the end can be seen.
    t->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

void InputState::MouseButton(int button, bool down, glm::vec2 position) {
    if (button < 0 || button >= 3) return;
    _mousePos = position;
    if (_mouse[button] == down) return;
    _mouse[button] = down;
    (down ? _mouseDown : _mouseUp)[button] = true;
    if (button == 0) {
        if (down)
            TouchDown(0, position);
        else
            TouchUp(0, position);
    }
}

void InputState::MouseMove(glm::vec2 position) {
    _mousePos = position;
    if (_mouse[0]) TouchMove(0, position);
}

void InputState::Key(KeyCode code, bool down, unsigned mods) {
    const size_t k = static_cast<size_t>(code);
    // Repeated downs of a held key stop here, so keyDown is raised once per press and the
    // modifiers stored at that press stay.
    if (k >= kKeys || _keys[k] == down) return;
    _keys[k] = down;
    (down ? _keysDown : _keysUp)[k] = true;
    if (!down) return;
    if (key(KeyCode::Ctrl)) mods |= KeyModCtrl;
    if (key(KeyCode::Alt)) mods |= KeyModAlt;
    if (key(KeyCode::Shift)) mods |= KeyModShift;
    _downMods[k] = mods;
}

namespace {
const InputState& In() {
    return Engine::Current().input();
}
}  // namespace

int Input::touchCount() {
    return static_cast<int>(In().touches().size());
}
Touch Input::GetTouch(int i) {
    auto& t = In().touches();
    // A bad index gives a default Touch, which reads as finger 0 in phase Began; check against
    // touchCount first.
    return i >= 0 && i < static_cast<int>(t.size()) ? t[i] : Touch{};
}
bool Input::GetMouseButton(int b) {
    return In().mouseButton(b);
}
bool Input::GetMouseButtonDown(int b) {
    return In().mouseButtonDown(b);
}
bool Input::GetMouseButtonUp(int b) {
    return In().mouseButtonUp(b);
}
glm::vec2 Input::mousePosition() {
    return In().mousePosition();
}
glm::vec2 Input::mouseScrollDelta() {
    return In().mouseScrollDelta();
}
bool Input::GetKey(KeyCode k) {
    return In().key(k);
}
bool Input::GetKeyDown(KeyCode k) {
    return In().keyDown(k);
}
bool Input::GetKeyUp(KeyCode k) {
    return In().keyUp(k);
}
bool Input::GetKeyDownWith(KeyCode k, unsigned mods) {
    return In().keyDownWith(k, mods);
}
bool Input::pointerIsTouch() {
    return In().pointerIsTouch;
}
bool Input::GetKeyDownPlain(KeyCode k) {
    return In().keyDownPlain(k);
}
