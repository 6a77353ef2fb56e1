// Gives the texture widget on its object its texture by folder and name
// through the resource manager when the object is created (a widget that
// already has a texture keeps it), then removes itself.
#pragma once

#include <string>

#include "engine/Component.h"

class TextureApply : public Component {
    QD_COMPONENT(TextureApply)
  public:
    std::string _assetBundle;  // the folder
    std::string _atlas;        // the texture name

    void Awake() override;
    void DestroySelf();
    void Serialize(FieldArchive& ar) override;
};
