// Which items the ad item chance may give: an item is a candidate when the
// high score has unlocked it and its stock is below its limit. Limits and
// unlock scores are the tuning values of each item.
#pragma once

#include <vector>

#include "game/PopupPause.h"

class GameFactor;

class OfferItems {
public:
    using eItem = PopupPause::eItem;
    // In the order the offers test them.
    static constexpr eItem kOrder[] = {eItem::Refresh, eItem::MakeBigBlock, eItem::BreakLock, eItem::HeartPlus};

    static int Limit(const GameFactor& factor, eItem item);
    static int UnlockScore(const GameFactor& factor, eItem item);
    // The smallest unlock score of the four items.
    static int MinUnlockScore(const GameFactor& factor);
    // Some item's stock is below its limit (unlocked or not).
    static bool AnyBelowLimit(const GameFactor& factor);
    // Unlocked by `highScore` and below the limit, in kOrder.
    static std::vector<eItem> Candidates(const GameFactor& factor, int highScore);
};
