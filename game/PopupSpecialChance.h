// The special chance, offered at most once per game at the first settle of
// the board: the plays a game starts with against the same plus the special
// chance's plays. "Ads" shows a rewarded advertisement; a watched one adds
// the plays. "Close" declines for this game.
#pragma once

#include "engine/Object.h"
#include "game/PopupChanceOffer.h"

class GameFactor;

class PopupSpecialChance : public PopupChanceOffer {
    QD_COMPONENT(PopupSpecialChance)
  public:
    void InitPopup(GameFactor* gameFactor);

  protected:
    void Grant(GameScene& scene) override;
};
