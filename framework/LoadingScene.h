// Carried by the "Loading" scene: once that scene runs it lets the director
// finish the change that went through it.
#pragma once

#include "engine/Component.h"

class LoadingScene : public Component {
    QD_COMPONENT(LoadingScene)
  public:
    void Start() override;
};
