// Sits on a grid inside a scroll view: every frame the items near the centre
// of the view grow (by up to `_scaleIncreaseBy`) and lift (by up to
// `_offsetSize`) with their closeness g = 1 - distance / `_maxOffset`; the
// others go back to their resting size and place. Each item gets a panel
// whose depth orders the items so that the centred one is drawn on top.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "widgets/CenterScaling.h"

class Transform;
class UIPanel;

class ScaleOnCenter : public CenterScaling {
    QD_COMPONENT(ScaleOnCenter)
  public:
    bool _isRollingMode = true;
    std::vector<int> _depthList;
    std::vector<Handle<UIPanel>> _panelList;

    static void UpdateScaleOnCenter(GameObject* target, bool firstFocus);
    void UpdateList(bool firstFocus);

    // Closeness to the centre of an item at `offset` from it (1 at the centre, 0 at `maxOffset`).
    static float Growth(float offset, float maxOffset);
    // An item's size and lift at closeness g (its resting size and place when g <= 0).
    static void ApplyGrowth(Transform& t, float g, const glm::vec3& scaleIncreaseBy, bool horizontal,
                            float offsetPos, float offsetSize);
    // The depth key of an item of closeness g under a panel of depth `panelDepth`.
    static int DepthKey(int panelDepth, float g, bool rollingMode);

    void Update() override;
    void Serialize(FieldArchive& ar) override;

  private:
    void ClickFirstFocus();
    Handle<GameObject> _firstFocus;
};
