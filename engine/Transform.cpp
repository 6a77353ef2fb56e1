/*
 * Derives matrices and world values from the local position, rotation and scale by walking up the
 * parent chain. Nothing is cached, so each call sees the latest local values but costs more the
 * deeper the object lies.
 */
#include "engine/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"

Transform* Transform::parent() const {
    GameObject* p = _owner->parent();
    return p ? &p->transform() : nullptr;
}

glm::vec3 Transform::localEulerAngles() const {
    // Computed back from the quaternion, so the angles may differ from those set while meaning the
    // same rotation.
    return glm::degrees(glm::eulerAngles(localRotation));
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation = glm::quat(glm::radians(degrees));
}

// Translate * rotate * scale, written out: the rotation's columns scaled,
// the position as the last column (what the three matrix products give,
// without them; the draw walk asks this of every active object each frame).
glm::mat4 Transform::LocalMatrix() const {
    const glm::mat3 r = glm::mat3_cast(localRotation);
    glm::mat4 m;
    m[0] = glm::vec4(r[0] * localScale.x, 0.0f);
    m[1] = glm::vec4(r[1] * localScale.y, 0.0f);
    m[2] = glm::vec4(r[2] * localScale.z, 0.0f);
    m[3] = glm::vec4(localPosition, 1.0f);
    return m;
}

glm::mat4 Transform::WorldMatrix() const {
    const Transform* p = parent();
    // The parent's matrix stands on the left, so a point gets the local transform first.
    return p ? p->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::position() const {
    return glm::vec3(WorldMatrix()[3]);
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* p = parent();
    // Under an unrotated, unscaled parent at x = 10, world x = 12 is stored as local x = 2. The
    // parent's matrix must be invertible, so no scale in its chain may be 0.
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation : localRotation;
}

glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    // A product per axis that leaves rotation out, so it is exact only while rotated parents are
    // scaled evenly.
    return p ? p->lossyScale() * localScale : localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1.0f));
}
