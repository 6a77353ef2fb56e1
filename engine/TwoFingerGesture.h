// Two touches made from a desktop pinch (Ctrl + mouse wheel, a touchpad's
// pinch, a scripted "pinch"): the fingers go down on one frame either side of
// a centre, move apart or together on the next frames, and lift once a frame
// passes with no further change, so a component sees what two real fingers
// would give it: Began, Moved, then Ended.
#pragma once

#include <glm/glm.hpp>

class InputState;

class TwoFingerGesture {
  public:
    static constexpr int kFirstFinger = 101;
    static constexpr int kSecondFinger = 102;
    static constexpr float kStartSpread = 120.0f;  // design pixels between the fingers when they go down

    // Asks for the distance between the fingers to change by `spread` design
    // pixels around `centre` (touch coordinates, origin bottom-left).
    void Spread(glm::vec2 centre, float spread);
    // One step per frame, while input is polled.
    void Poll(InputState& in);
    // Fingers are down or a change waits: the front end keeps frames coming.
    bool active() const { return _down || _pending != 0.0f; }
    float distance() const { return _distance; }

  private:
    glm::vec2 _centre{0.0f};
    float _pending = 0.0f;
    float _distance = kStartSpread;
    bool _down = false;
    int _quietFrames = 0;
};
