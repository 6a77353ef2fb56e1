// The special chance, offered at most once per game at the first settle of
// the board: the plays a game starts with against the same plus the special
// chance's plays. "Ads" shows a rewarded advertisement; a watched one adds
// the plays. "Close" declines for this game.
#pragma once

#include "engine/Object.h"
#include "framework/PopupBase.h"

class GameFactor;

class PopupSpecialChance : public PopupBase {
    QD_COMPONENT(PopupSpecialChance)
  public:
    static constexpr float kGrantDelay = 0.1f;

    void InitPopup(GameFactor* gameFactor);
    void Message(GameObject* btn) override;
    void AdsCallback(int isShow);
    void OnSpecialChanceGame();

  private:
    bool _isClosed = false;
};
