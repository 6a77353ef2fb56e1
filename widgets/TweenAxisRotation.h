// A rotation tween by Euler angles, each interpolated on its own, so a turn
// of more than 180 degrees is followed as written (TweenRotation takes the short way).
#pragma once

#include <glm/glm.hpp>

#include "toolkit/UITweener.h"

class TweenAxisRotation : public UITweener {
    QD_COMPONENT(TweenAxisRotation)
  public:
    glm::vec3 from{0.0f}, to{0.0f};

    static TweenAxisRotation* Begin(GameObject* object, float duration, const glm::vec3& toAngles);
    void Serialize(FieldArchive& ar) override;

  protected:
    void OnUpdate(float v, bool finished) override;
};
