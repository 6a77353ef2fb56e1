// Per-frame input: touches, mouse buttons, position and wheel, and keys.
// Backends feed it; the mouse's left button is also touch 0.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <vector>

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};  // screen pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f};
};

// Ctrl, Alt and Shift stand for either key of the pair.
enum class KeyCode {
    None,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    F1,
    F2,
    F12,
    F11,
    N,
    Q,
    Ctrl,
    Alt,
    Shift,
    Count
};

// Modifier keys held when a key went down, as a bit set.
enum KeyMod : unsigned { KeyModNone = 0, KeyModCtrl = 1, KeyModAlt = 2, KeyModShift = 4 };

class InputState {
  public:
    // Starts a frame: ended touches go, the rest become stationary; per-frame flags clear.
    void NewFrame();

    void TouchDown(int fingerId, glm::vec2 position);
    void TouchMove(int fingerId, glm::vec2 position);
    void TouchUp(int fingerId, glm::vec2 position, bool canceled = false);
    void MouseButton(int button, bool down, glm::vec2 position);
    void MouseMove(glm::vec2 position);
    void MouseWheel(glm::vec2 delta) { _wheel += delta; }
    // `mods`: the modifiers the key event itself carries (a window system sends
    // them with each key). Modifier keys held here are added, so a chord pressed
    // and released within one frame still reads as a chord.
    void Key(KeyCode key, bool down, unsigned mods = KeyModNone);

    const std::vector<Touch>& touches() const { return _touches; }
    bool mouseButton(int b) const { return b >= 0 && b < 3 && _mouse[b]; }
    bool mouseButtonDown(int b) const { return b >= 0 && b < 3 && _mouseDown[b]; }
    bool mouseButtonUp(int b) const { return b >= 0 && b < 3 && _mouseUp[b]; }
    glm::vec2 mousePosition() const { return _mousePos; }
    glm::vec2 mouseScrollDelta() const { return _wheel; }
    bool key(KeyCode k) const { return _keys[static_cast<size_t>(k)]; }
    bool keyDown(KeyCode k) const { return _keysDown[static_cast<size_t>(k)]; }
    bool keyUp(KeyCode k) const { return _keysUp[static_cast<size_t>(k)]; }
    // The key went down this frame with (at least) these modifiers.
    bool keyDownWith(KeyCode k, unsigned mods) const {
        return keyDown(k) && (_downMods[static_cast<size_t>(k)] & mods) == mods;
    }
    // The key went down this frame with none of Ctrl and Alt.
    bool keyDownPlain(KeyCode k) const {
        return keyDown(k) && (_downMods[static_cast<size_t>(k)] & (KeyModCtrl | KeyModAlt)) == 0;
    }
    bool multiTouchEnabled = true;
    // The pointer is a finger (the window system made the mouse events from a
    // touch): nothing hovers under it.
    bool pointerIsTouch = false;

  private:
    Touch* Find(int fingerId);

    std::vector<Touch> _touches;
    std::array<bool, 3> _mouse{}, _mouseDown{}, _mouseUp{};
    glm::vec2 _mousePos{0.0f};
    glm::vec2 _wheel{0.0f};
    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    std::array<bool, kKeys> _keys{}, _keysDown{}, _keysUp{};
    std::array<unsigned, kKeys> _downMods{};
};

// Static view of the current engine's input.
class Input {
  public:
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec2 mousePosition();
    static glm::vec2 mouseScrollDelta();
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKeyDownWith(KeyCode key, unsigned mods);
    static bool GetKeyDownPlain(KeyCode key);
    static bool pointerIsTouch();
};
