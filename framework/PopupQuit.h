// Offered by the back key when nothing else takes it: "Close" stays in the
// game, "Yes" cancels pending local notifications and quits.
#pragma once

#include "framework/PopupBase.h"

class PopupQuit : public PopupBase {
    QD_COMPONENT(PopupQuit)
  public:
    void InitPopup() {}
    void Message(GameObject* btn) override;
};
