// A wide layer that follows a dragged target sideways (parallax): the
// farther the target has moved of its own range, the farther the layer moves
// of its range, always to the left.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

class TownPerspective : public Component {
    QD_COMPONENT(TownPerspective)
  public:
    Handle<GameObject> _target;
    float _targetMoveSizeX = 0.0f;
    float _possibleMoveSizeX = 0.0f;

    void SetTarget(GameObject* target);

    void Awake() override;
    void Update() override;
    void Serialize(FieldArchive& ar) override;
};
