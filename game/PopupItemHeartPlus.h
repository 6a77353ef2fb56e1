// Confirmation of the HeartPlus item with a preview of the plays: the plays
// left now ("PlayCount1"), the plays after the item ("PlayCount2") and the
// plays it adds ("PlayCount2/HeartPlus", "+3"). "Ads" uses it, "Close" keeps it.
#pragma once

#include "game/PopupItem.h"

class InGameData;

class PopupItemHeartPlus : public PopupItem {
    QD_COMPONENT(PopupItemHeartPlus)
  public:
    void InitPopup(InGameData* inGameData);

  protected:
    void UseItem(GameScene& scene) override;
};
