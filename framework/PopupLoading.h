// The loading indicator shown while a store answers; only "Close" closes it.
#pragma once

#include "framework/PopupBase.h"

class PopupLoading : public PopupBase {
    QD_COMPONENT(PopupLoading)
  public:
    void InitPopup() {}
    void Message(GameObject* btn) override;
};
