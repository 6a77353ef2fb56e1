// Confirmation of the BreakLock item: "Ads" uses it, "Close" keeps it.
#pragma once

#include "game/PopupItem.h"

class PopupItemBreakLock : public PopupItem {
    QD_COMPONENT(PopupItemBreakLock)
  public:
    void InitPopup() {}

  protected:
    void UseItem(GameScene& scene) override;
};
