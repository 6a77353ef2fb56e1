// A line sprite stretched and turned from one object to another: the sprite on
// the same object takes the distance + 4 as its width and is shown while the
// target is active.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"

class GameObject;
class UISprite;

class TargetLine : public Component {
    QD_COMPONENT(TargetLine)
  public:
    void Start() override;
    void Update() override;
    void SetLine(GameObject* form, GameObject* target);
    void SetOffsetX(float x) { _offsetAngleX = x; }
    void SetOffsetY(float y) { _offsetAngleY = y; }
    void CheckPosition();

    Handle<GameObject> _form;
    Handle<GameObject> _target;
    glm::vec3 _prevformPos{0.0f};
    glm::vec3 _prevTargetPos{0.0f};
    float _offsetAngleX = 0.0f;
    float _offsetAngleY = 0.0f;

    Handle<UISprite> _line;
    // The line sprite's state.
    float _lineWidth = 0.0f;
    bool _lineShown = true;
};
