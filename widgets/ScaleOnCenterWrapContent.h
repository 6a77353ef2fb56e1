// ScaleOnCenter for a recycled list (UIWrapContentReBase on the same
// object): the reused rows grow and lift near the centre of the view, and
// the centred one is drawn above the others.
#pragma once

#include "widgets/CenterScaling.h"

class ScaleOnCenterWrapContent : public CenterScaling {
    QD_COMPONENT(ScaleOnCenterWrapContent)
  public:
    static void UpdateScaleOnCenter(GameObject* target);
    void UpdateList();

    void Update() override;
};
