// Camera scale policies for a desired design size: fits the main camera's
// orthographic size (and aspect) to the screen so that the design area shows
// whole, fills it, or keeps its width or height.
#pragma once

#include "engine/Component.h"
#include "engine/DesignSize.h"

class MultiScaleCamera : public Component {
    QD_COMPONENT(MultiScaleCamera)
  public:
    enum class ScalePolicy {
        SHOW_ALL = 0,
        EXACT_FIT = 1,
        FIXED_WIDTH = 2,
        FIXED_HEIGHT = 3,
        NO_BORDER = 4,
        STRETCH = 5
    };

    float desiredWidth = DesignSize::kWidthF;
    float desiredHeight = DesignSize::kHeightF;
    float pixelsToUnits = 100.0f;
    ScalePolicy scalePolicy = ScalePolicy::SHOW_ALL;

    // The orthographic size Set2 gives for a screen of that size (0 when it leaves the size alone).
    float OrthographicSizeFor(float screenWidth, float screenHeight) const;
    void Set2();
    void Set();

    void Start() override { Set2(); }
    void Serialize(FieldArchive& ar) override;
};
