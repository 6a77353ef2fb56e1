// Local position, rotation and scale of a scene object; world values go through the parent chain.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class GameObject;

// The local fields are public and may be written directly: world values are worked out on request,
// so no change has to be announced.
class Transform {
  public:
    explicit Transform(GameObject* owner) : _owner(owner) {}

    glm::vec3 localPosition{0.0f};
    // The scalar part comes first, so this is the identity rotation.
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    GameObject* gameObject() const { return _owner; }
    Transform* parent() const;

    glm::vec3 localEulerAngles() const;  // degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::mat4 LocalMatrix() const;
    glm::mat4 WorldMatrix() const;
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

  private:
    // Not owned. It must not be null when parent() or a world value is asked for, since the parent
    // is found through it.
    GameObject* _owner;
};
