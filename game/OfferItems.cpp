/*
 * Compares the tuning values of each item with the player's high score and stock, and changes
 * neither the tuning nor the profile.
 */
#include "game/OfferItems.h"

#include <algorithm>

#include "board/GameFactor.h"
#include "game/Global.h"

int OfferItems::MinUnlockScore(const GameFactor& factor) {
    return std::min({factor._itemHeartPlusScore, factor._itemBreakLockScore, factor._itemMakeBigBlockScore,
                     factor._itemRefreshScore});
}

// The limit also goes into ItemCount, where a never-written stock reads as the limit. A new
// player's items therefore count as full here, not as empty.
bool OfferItems::AnyBelowLimit(const GameFactor& factor) {
    for (eItem item : GameItem::kAll) {
        const int limit = GameItem::Limit(factor, item);
        if (Global::Instance().profile().ItemCount(item, limit) < limit) return true;
    }
    return false;
}

std::vector<OfferItems::eItem> OfferItems::Candidates(const GameFactor& factor, int highScore) {
    std::vector<eItem> out;
    for (eItem item : GameItem::kAll) {
        const int limit = GameItem::Limit(factor, item);
        // A score equal to the unlock score is enough: 500 meets an unlock score of 500.
        if (highScore >= GameItem::UnlockScore(factor, item) &&
            Global::Instance().profile().ItemCount(item, limit) < limit)
            out.push_back(item);
    }
    return out;
}
