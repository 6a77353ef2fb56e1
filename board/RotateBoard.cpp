/*
 * Turns its object a quarter turn, a part of the remaining way each frame. SetRotate arms it, and
 * Update then reports RotateBlock once and finally RotateEnd.
 */
#include "board/RotateBoard.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"

namespace {
// Rotations this close count as equal.
bool SameRotation(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative describe the same rotation, hence the absolute value. The
    // tolerance amounts to about 0.16 degrees.
    return std::fabs(glm::dot(a, b)) > 1.0f - 1e-6f;
}
}  // namespace

void RotateBoard::Awake() {
    _quaternion90 = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    _quaternion270 = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
}

void RotateBoard::SetRotate(BoardManager::RotationDir dir, Delegate del) {
    _isRotate = true;
    _dir = dir;
    _delegate = std::move(del);
    _checkBlockRotate = true;
    _rotate =
        dir == BoardManager::RotationDir::Left ? glm::vec3(0.0f, 0.0f, 90.0f) : glm::vec3(0.0f, 0.0f, -90.0f);
}

void RotateBoard::ResetRotate() {
    _isRotate = false;
    gameObject()->transform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void RotateBoard::Update() {
    if (!_isRotate) return;
    Time::KeepAwake();
    Transform& t = gameObject()->transform();
    if (_checkBlockRotate) {
        float z = t.localEulerAngles().z;
        // Brings the angle into the range from 0 to 360, so -90 reads as 270.
        if (z < 0.0f) z += 360.0f;
        const bool half = _dir == BoardManager::RotationDir::Left ? z >= 45.0f : z <= 315.0f;
        if (half) {
            if (_delegate) _delegate(RotateBoardEvent::RotateBlock);
            _checkBlockRotate = false;
        }
    }
    if (!SameRotation(t.localRotation, _quaternion90) && !SameRotation(t.localRotation, _quaternion270)) {
        const glm::quat target = glm::quat(glm::radians(_rotate));
        // At 60 frames a second this covers a quarter of the remaining angle: 90 degrees left
        // become 67.5, then about 50.6. The cap at 1 keeps a long frame from overshooting.
        t.localRotation = glm::slerp(t.localRotation, target, std::min(1.0f, Time::deltaTime() * 15.0f));
        return;
    }
    _isRotate = false;
    _rotate = glm::vec3(0.0f);
    if (_delegate) {
        // The object is upright again before RotateEnd is reported; without a delegate it stays
        // turned.
        t.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        _delegate(RotateBoardEvent::RotateEnd);
    }
}

QD_REGISTER_COMPONENT(RotateBoard)
