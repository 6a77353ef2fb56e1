// Confirmation of the Refresh item: "Ads" uses it, "Close" keeps it.
#pragma once

#include "game/PopupItem.h"

class PopupItemRefresh : public PopupItem {
    QD_COMPONENT(PopupItemRefresh)
  public:
    void InitPopup() {}

  protected:
    void UseItem(GameScene& scene) override;
};
