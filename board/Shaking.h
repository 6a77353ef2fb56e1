// Shakes its object around a rest position for a while.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"

class GameObject;

class Shaking : public Component {
    QD_COMPONENT(Shaking)
  public:
    // The target's shaker; a new one takes the object's current position as its rest.
    static Shaking* Add(GameObject* target);
    void Init();
    void StartShaking(float time, float shakeAmount);
    void StopShaking();
    void Freeze(bool freezeX, bool freezeY, bool freezeZ);

    void Update() override;
    void Serialize(FieldArchive& ar) override;

    bool _shaking = false;
    float _time = 0.0f;
    float _shakeAmount = 0.7f;
    glm::vec3 _originalPos{0.0f};
    bool _freezeX = false;
    bool _freezeY = false;
    bool _freezeZ = false;
};
