// Fitting the 720 x 1280 design area into a window: the largest uniform scale
// that shows all of it, centred, with bars on the two other sides.
#pragma once

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/DesignSize.h"

struct ViewportFit {
    float scale = 1.0f;
    float x = 0, y = 0;           // top-left of the design area in the window
    float width = 0, height = 0;  // size of the design area in the window

    static ViewportFit Fit(int windowWidth, int windowHeight, int designWidth = DesignSize::kWidth,
                           int designHeight = DesignSize::kHeight) {
        ViewportFit l;
        if (windowWidth <= 0 || windowHeight <= 0) return l;
        l.scale = std::min(float(windowWidth) / designWidth, float(windowHeight) / designHeight);
        l.width = designWidth * l.scale;
        l.height = designHeight * l.scale;
        l.x = (windowWidth - l.width) * 0.5f;
        l.y = (windowHeight - l.height) * 0.5f;
        return l;
    }
    // Window point (origin top-left) to design pixels (origin top-left).
    glm::vec2 WindowToDesign(glm::vec2 p) const { return (p - glm::vec2(x, y)) / scale; }
};
