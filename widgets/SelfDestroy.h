// Destroys its whole object once `_duration` seconds of frame time have passed.
#pragma once

#include "engine/Component.h"

class SelfDestroy : public Component {
    QD_COMPONENT(SelfDestroy)
  public:
    float _duration = 2.0f;

    void Update() override;
    void Serialize(FieldArchive& ar) override;
};
