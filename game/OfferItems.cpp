#include "game/OfferItems.h"

#include <algorithm>

#include "board/GameFactor.h"

int OfferItems::Limit(const GameFactor& factor, eItem item) {
    switch (item) {
        case eItem::Refresh: return factor._itemRefreshLimit;
        case eItem::MakeBigBlock: return factor._itemMakeBigBlockLimit;
        case eItem::BreakLock: return factor._itemBreakLockLimit;
        case eItem::HeartPlus: return factor._itemHeartPlusLimit;
        default: return 0;
    }
}

int OfferItems::UnlockScore(const GameFactor& factor, eItem item) {
    switch (item) {
        case eItem::Refresh: return factor._itemRefreshScore;
        case eItem::MakeBigBlock: return factor._itemMakeBigBlockScore;
        case eItem::BreakLock: return factor._itemBreakLockScore;
        case eItem::HeartPlus: return factor._itemHeartPlusScore;
        default: return 0;
    }
}

int OfferItems::MinUnlockScore(const GameFactor& factor) {
    return std::min({factor._itemHeartPlusScore, factor._itemBreakLockScore, factor._itemMakeBigBlockScore,
                     factor._itemRefreshScore});
}

bool OfferItems::AnyBelowLimit(const GameFactor& factor) {
    for (eItem item : kOrder) {
        const int limit = Limit(factor, item);
        if (PopupPause::ItemCount(item, limit) < limit) return true;
    }
    return false;
}

std::vector<OfferItems::eItem> OfferItems::Candidates(const GameFactor& factor, int highScore) {
    std::vector<eItem> out;
    for (eItem item : kOrder) {
        const int limit = Limit(factor, item);
        if (highScore >= UnlockScore(factor, item) && PopupPause::ItemCount(item, limit) < limit) out.push_back(item);
    }
    return out;
}
