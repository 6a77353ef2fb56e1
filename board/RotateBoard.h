// Turns its object by a quarter turn about z and reports the half-way point and
// the end. Nothing in the game starts a rotation; gravity stays towards row 0.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "board/BoardManager.h"
#include "engine/Component.h"

class RotateBoard : public Component {
    QD_COMPONENT(RotateBoard)
  public:
    enum class RotateBoardEvent : int { RotateBlock = 0, RotateEnd = 1 };
    using Delegate = std::function<void(RotateBoardEvent)>;

    void Awake() override;
    void Update() override;
    void SetRotate(BoardManager::RotationDir dir, Delegate del);
    void ResetRotate();

    bool _isRotate = false;
    glm::vec3 _rotate{0.0f};
    BoardManager::RotationDir _dir = BoardManager::RotationDir::None;
    glm::quat _quaternion90{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _quaternion270{1.0f, 0.0f, 0.0f, 0.0f};
    Delegate _delegate;
    bool _checkBlockRotate = true;
};
