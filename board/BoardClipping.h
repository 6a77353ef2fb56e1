// The clipping frame of the board, and its shaker. The clip region is kept
// here until the toolkit's panel is bound (depth 4, soft clip, softness 0).
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"

class Shaking;

class BoardClipping : public Component {
    QD_COMPONENT(BoardClipping)
public:
    static constexpr int kPanelDepth = 4;

    void Awake() override;
    // x, y: centre offset; z, w: size.
    void SetClipping(const glm::vec4& clipping);
    Shaking* shaking() const;

    glm::vec4 _clipRegion{0.0f};
    Handle<Shaking> _shaking;
};
