// Scales its object with a two-finger pinch, in steps of `_scale_factor` per
// frame between MIN_SCALE and MAX_SCALE; a ScrollItem on the same object
// stops following single-finger drags while it scales.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"

class PinchZoom : public Component {
    QD_COMPONENT(PinchZoom)
  public:
    static constexpr float MAX_SCALE = 1.8f;
    static constexpr float MIN_SCALE = 1.02f;

    Handle<GameObject> _target;
    float _scale_factor = 0.08f;
    glm::vec2 _prevDist{0.0f};
    glm::vec2 _curDist{0.0f};
    bool _isScaling = false;

    bool IsScaling() const { return _isScaling; }
    void UpdateScale(const glm::vec3& scale);

    void Update() override;
    void Serialize(FieldArchive& ar) override;
};
