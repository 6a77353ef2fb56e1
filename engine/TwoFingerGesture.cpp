/*
 * Turns summed spread requests into touch events, one step per Poll. A request of 30 puts the
 * fingers down 60 either side of the centre, then moves them to 75.
 */
#include "engine/TwoFingerGesture.h"

#include <algorithm>

#include "engine/Input.h"

void TwoFingerGesture::Spread(glm::vec2 centre, float spread) {
    // The centre stays fixed while the fingers are down.
    if (!_down) _centre = centre;
    _pending += spread;
}

void TwoFingerGesture::Poll(InputState& in) {
    const glm::vec2 axis(0.5f, 0.0f);
    if (_pending != 0.0f) {
        _quietFrames = 0;
        if (!_down) {
            _down = true;
            _distance = kStartSpread;
            in.TouchDown(kFirstFinger, _centre - axis * _distance);
            in.TouchDown(kSecondFinger, _centre + axis * _distance);
            // The pending change is kept, so the next Poll applies it as a move.
            return;  // the move follows on the next frame
        }
        // The lower limit keeps the fingers from meeting or crossing.
        _distance = std::max(2.0f, _distance + _pending);
        _pending = 0.0f;
        in.TouchMove(kFirstFinger, _centre - axis * _distance);
        in.TouchMove(kSecondFinger, _centre + axis * _distance);
        return;
    }
    if (_down && ++_quietFrames >= 2) {
        _down = false;
        in.TouchUp(kFirstFinger, _centre - axis * _distance);
        in.TouchUp(kSecondFinger, _centre + axis * _distance);
    }
}
