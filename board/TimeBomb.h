// Destroys its object once a time has run out, or hands it to whoever keeps
// it for another round (a pool of effects).
#pragma once

#include <functional>

#include "engine/Component.h"

class GameObject;

class TimeBomb : public Component {
    QD_COMPONENT(TimeBomb)
  public:
    void StartBomb(float time);
    void Update() override;
    void Serialize(FieldArchive& ar) override;
    // Called with the object instead of destroying it when the time runs out;
    // the time it runs now is the one Rearm starts again.
    void SetOnExpire(std::function<void(GameObject*)> onExpire);
    void Rearm();

    bool _isStart = false;
    float _time = 0.0f;

  private:
    std::function<void(GameObject*)> _onExpire;
    bool _armStart = false;
    float _armTime = 0.0f;
};
