// A view's projection settings: orthographic size and aspect for flat views,
// field of view for perspective ones. The toolkit draws the design area as
// it stands; these values are what screen-fitting and zoom components set and
// what a renderer with cameras would read.
#pragma once

#include "engine/Component.h"
#include "engine/DesignSize.h"

class Camera : public Component {
    QD_COMPONENT(Camera)
  public:
    bool orthographic = true;
    float orthographicSize = 6.4f;
    float aspect = DesignSize::kWidthF / DesignSize::kHeightF;
    float fieldOfView = 60.0f;

    // The first enabled camera of the loaded scenes, or null.
    static Camera* main();

    void Serialize(FieldArchive& ar) override;
};
