// The gift of the ad item chance: draws up to the chance's maximum of
// different items among the unlocked ones below their stock limit, adds the
// gift count to each item's stock at once and shows their pictures. "Close"
// closes.
#pragma once

#include <vector>

#include "engine/Object.h"
#include "framework/PopupBase.h"
#include "game/PlayerProfile.h"

class GameFactor;
class InGameData;

class PopupGiftItemGet : public PopupBase {
    QD_COMPONENT(PopupGiftItemGet)
  public:
    void InitPopup(GameFactor* gameFactor, InGameData* inGameData);
    void Message(GameObject* btn) override;

    // The items given by InitPopup, in slot order.
    const std::vector<PlayerProfile::eItem>& givenItems() const { return _given; }

  private:
    std::vector<PlayerProfile::eItem> _given;
};
