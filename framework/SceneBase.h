// Base of a scene's main component. Only the part other layers already use:
// the scene registers itself with the director when it is created.
#pragma once

#include "engine/Component.h"

class SceneBase : public Component {
    QD_COMPONENT(SceneBase)
public:
    void Awake() override;
};
