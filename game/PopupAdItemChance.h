// The ad item chance, offered at the first settle when the special chance
// was not: one slot per item the gift will hold (the unlocked items below
// their stock limit, at most the chance's maximum). "Ads" shows a rewarded
// advertisement; a watched one opens the gift box. "Close" declines.
#pragma once

#include "engine/Object.h"
#include "game/PopupChanceOffer.h"

class GameFactor;
class InGameData;

class PopupAdItemChance : public PopupChanceOffer {
    QD_COMPONENT(PopupAdItemChance)
  public:
    void InitPopup(GameFactor* gameFactor, InGameData* inGameData);

  protected:
    void Grant(GameScene& scene) override;
};
