// A background layer that follows a ScrollItem's target in proportion
// (parallax): its local position is the target's times the ratio of the
// layer's size to the target's collider, times 1.1.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"

class ScrollItem;
class BoxCollider;

class ScrollItemLayers : public Component {
    QD_COMPONENT(ScrollItemLayers)
  public:
    glm::vec3 _size{0.0f};
    Handle<ScrollItem> _scrollItem;
    glm::vec2 _clippingSize{0.0f};
    Handle<BoxCollider> _targetCollider;

    void Start() override;
    void Update() override;
};
