// Confirmation of the MakeBigBlock item: "Ads" uses it, "Close" keeps it.
#pragma once

#include "game/PopupItem.h"

class PopupItemMakeBigBlock : public PopupItem {
    QD_COMPONENT(PopupItemMakeBigBlock)
  public:
    void InitPopup() {}

  protected:
    void UseItem(GameScene& scene) override;
};
