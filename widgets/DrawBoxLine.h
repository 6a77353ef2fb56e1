// A wire box around a collider: one line through 16 corner points that
// traces the twelve edges of the collider's world bounds.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"

class BoxCollider;
class UILineRenderer;

class DrawBoxLine : public Component {
    QD_COMPONENT(DrawBoxLine)
  public:
    glm::vec4 color{0.0f, 1.0f, 0.0f, 1.0f};
    Handle<UILineRenderer> lineRenders;
    glm::vec3 vertexs[16] = {};
    glm::vec3 v3FrontTopLeft{0.0f}, v3FrontTopRight{0.0f}, v3FrontBottomLeft{0.0f}, v3FrontBottomRight{0.0f};
    glm::vec3 v3BackTopLeft{0.0f}, v3BackTopRight{0.0f}, v3BackBottomLeft{0.0f}, v3BackBottomRight{0.0f};
    Handle<BoxCollider> _collider;  // drawn when the object starts, when set

    void ShowLine(bool isShow);
    void DrawLine(BoxCollider* collider);

    void Awake() override;
    void Start() override;
    void Serialize(FieldArchive& ar) override;
};
