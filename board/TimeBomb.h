// Destroys its object once a time has run out.
#pragma once

#include "engine/Component.h"

class TimeBomb : public Component {
    QD_COMPONENT(TimeBomb)
  public:
    void StartBomb(float time);
    void Update() override;
    void Serialize(FieldArchive& ar) override;

    bool _isStart = false;
    float _time = 0.0f;
};
