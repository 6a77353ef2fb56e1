// The touchable area of an object: a box around `center` of `size` in the
// object's local space (only x and y matter for touches). A collider with a
// zero size is never hit; a disabled one is skipped by the touch routing.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"

class UIWidget;

class BoxCollider : public Component {
    QD_COMPONENT(BoxCollider)
  public:
    glm::vec3 size{0.0f};
    glm::vec3 center{0.0f};

    // Takes the rectangle of the widget (on the same object unless given).
    void FitTo(const UIWidget& widget);
    // Whether a world point lies inside, in x and y.
    bool Contains(const glm::vec3& worldPoint) const;
    // World-space box: min and max corners of the transformed box.
    void GetWorldBounds(glm::vec3& center, glm::vec3& extents) const;

    void Awake() override;
    void Serialize(FieldArchive& ar) override;
};
