/*
 * In a frame with exactly two touches, compares the finger distance with that of the frame before
 * and scales one step up or down. Only the direction counts, not how far the fingers moved. Each
 * step also releases the ScrollItem's press.
 */
#include "widgets/PinchZoom.h"

#include <algorithm>

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/TypeRegistry.h"
#include "widgets/ScrollItem.h"

QD_REGISTER_COMPONENT(PinchZoom)

void PinchZoom::UpdateScale(const glm::vec3& scale) {
    transform().localScale = scale;
    if (ScrollItem* item = GetComponent<ScrollItem>()) item->OnPress(false);
}

void PinchZoom::Update() {
    if (Input::touchCount() != 2) return;
    const Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
    const float sx = transform().localScale.x;
    if (a.phase == TouchPhase::Moved && b.phase == TouchPhase::Moved) {
        _curDist = a.position - b.position;
        // Subtracting the deltas gives the previous positions: fingers now at x 100 and 300 that
        // moved by -10 and 10 were at 110 and 290, so the distance grew from 180 to 200.
        _prevDist = (a.position - a.deltaPosition) - (b.position - b.deltaPosition);
        const float cur = glm::length(_curDist), prev = glm::length(_prevDist);
        if (cur > prev && sx < MAX_SCALE) {
            _isScaling = true;
            // The last step is cut at the limit: 1.75 + 0.08 becomes 1.8.
            const float s = std::min(sx + _scale_factor, MAX_SCALE);
            UpdateScale({s, s, 1.0f});
        } else if (cur < prev && sx > MIN_SCALE) {
            _isScaling = true;
            const float s = std::max(sx - _scale_factor, MIN_SCALE);
            UpdateScale({s, s, 1.0f});
        }
    } else if (a.phase == TouchPhase::Ended || a.phase == TouchPhase::Canceled ||
               b.phase == TouchPhase::Ended || b.phase == TouchPhase::Canceled) {
        _isScaling = false;
        // An object that started below the minimum, say at scale 1, is raised to it when the pinch
        // ends.
        if (sx <= MIN_SCALE) transform().localScale = glm::vec3(MIN_SCALE, MIN_SCALE, 1.0f);
        if (ScrollItem* item = GetComponent<ScrollItem>()) item->OnScroll(0.001f);
    }
}

void PinchZoom::Serialize(FieldArchive& ar) {
    ar.Field("_target", _target);
    ar.Field("_scale_factor", _scale_factor);
}
