// A click on this item centres it in its scroll view (through the
// UICenterOnChild on its parent when there is one).
#pragma once

#include "engine/Component.h"
#include "toolkit/TouchHandler.h"

class UICenterOnClick : public Component, public TouchHandler {
    QD_COMPONENT(UICenterOnClick)
  public:
    void OnClick() override;
};
