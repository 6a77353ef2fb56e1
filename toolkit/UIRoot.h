// The root of a toolkit hierarchy: its children are laid out in the
// 720 x 1280 design area (origin at the centre, y up), which the front end
// scales to the window with a letterbox.
#pragma once

#include "engine/Component.h"
#include "engine/DesignSize.h"
#include "engine/render/ViewportFit.h"

class UIRoot : public Component {
    QD_COMPONENT(UIRoot)
  public:
    int manualWidth = DesignSize::kWidth;
    int manualHeight = DesignSize::kHeight;

    // Scale and bars of the design area in a window of that size.
    ViewportFit GetLetterbox(int windowWidth, int windowHeight) const {
        return ViewportFit::Fit(windowWidth, windowHeight, manualWidth, manualHeight);
    }
    static ViewportFit Fit(int windowWidth, int windowHeight) {
        return ViewportFit::Fit(windowWidth, windowHeight);
    }

    void Serialize(FieldArchive& ar) override;
};
