// Which items the ad item chance may give: an item is a candidate when the
// high score has unlocked it and its stock is below its limit (each item's
// tuning values, see GameItem).
#pragma once

#include <vector>

#include "game/GameItem.h"
#include "game/PlayerProfile.h"

class GameFactor;

class OfferItems {
  public:
    using eItem = PlayerProfile::eItem;

    // The smallest unlock score of the four items.
    static int MinUnlockScore(const GameFactor& factor);
    // Some item's stock is below its limit (unlocked or not), tested in GameItem::kAll order.
    static bool AnyBelowLimit(const GameFactor& factor);
    // Unlocked by `highScore` and below the limit, in GameItem::kAll order.
    static std::vector<eItem> Candidates(const GameFactor& factor, int highScore);
};
