// Gives the label on its object its font by folder and name through the
// resource manager when the object is created, then removes itself.
#pragma once

#include <string>

#include "engine/Component.h"

class FontApply : public Component {
    QD_COMPONENT(FontApply)
  public:
    std::string _folder;
    std::string _name;

    void Awake() override;
    void DestroySelf();
    void Serialize(FieldArchive& ar) override;
};
