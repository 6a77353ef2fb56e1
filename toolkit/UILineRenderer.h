// A line through a list of points, drawn as one untextured quad per segment
// among the widgets of its panel. Points are in world space (design units)
// or in the object's local space; the width runs from startWidth to
// endWidth times widthMultiplier, and is never drawn thinner than two
// design pixels so that a hairline stays visible.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "toolkit/UIWidget.h"

class UILineRenderer : public UIWidget {
    QD_COMPONENT(UILineRenderer)
  public:
    bool useWorldSpace = true;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};

    int positionCount() const { return static_cast<int>(_points.size()); }
    void SetPositionCount(int count);
    glm::vec3 GetPosition(int index) const;
    void SetPosition(int index, const glm::vec3& point);
    void SetWidths(float start, float end);
    void SetColors(const glm::vec4& start, const glm::vec4& end);

    void Fill(UIDrawContext& ctx) override;
    void Serialize(FieldArchive& ar) override;

  private:
    std::vector<glm::vec3> _points;
};
