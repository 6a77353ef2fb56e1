// Gives the sprite on its object its atlas by folder and name through the
// resource manager when the object is created (a sprite that already has an
// atlas keeps it), then removes itself.
#pragma once

#include <string>

#include "engine/Component.h"

class AtlasApply : public Component {
    QD_COMPONENT(AtlasApply)
  public:
    std::string _assetBundle;  // the folder
    std::string _atlas;

    void Awake() override;
    void DestroySelf();
    void Serialize(FieldArchive& ar) override;
};
