// The clipping frame of the board, and its shaker: a panel of depth 4 that
// clips the blocks softly (softness 0) to the board's region, so blocks
// dropping in from above appear at the board's top edge.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"

class Shaking;
class UIPanel;

class BoardClipping : public Component {
    QD_COMPONENT(BoardClipping)
  public:
    static constexpr int kPanelDepth = 4;

    void Awake() override;
    // x, y: centre offset; z, w: size.
    void SetClipping(const glm::vec4& clipping);
    Shaking* shaking() const;

    Handle<UIPanel> _panel;
    glm::vec4 _clipRegion{0.0f};
    Handle<Shaking> _shaking;
};
