// Scales every particle system under its object (inactive ones included) by
// one factor: local scaling, the renderer's length and velocity scales and the
// system object's scale.
#pragma once

#include "engine/Component.h"

class ParticleScaling : public Component {
    QD_COMPONENT(ParticleScaling)
  public:
    void SetScale(float scale);
};
