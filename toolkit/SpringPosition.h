// Moves its object towards a target position with a spring; switches itself
// off when it arrives and calls its finish handlers.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/Component.h"

class SpringPosition : public Component {
    QD_COMPONENT(SpringPosition)
  public:
    glm::vec3 target{0.0f};
    float strength = 10.0f;
    bool worldSpace = false;
    bool ignoreTimeScale = false;
    std::vector<std::function<void()>> onFinished;

    // Adds (or reuses) the spring on `object` and starts it towards `pos`.
    static SpringPosition* Begin(GameObject* object, const glm::vec3& pos, float strength);

    void Update() override;
    void Serialize(FieldArchive& ar) override;
};
