/*
 * Draws the gift, books it and only then shows it. InitPopup picks different items from the
 * candidates, adds each to the profile's stock, and keeps them in _given, from which the slots
 * take their pictures. Closing the popup changes nothing about the gift.
 */
#include "game/PopupGiftItemGet.h"

#include <algorithm>
#include <string>

#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/TypeRegistry.h"
#include "game/GameScene.h"
#include "game/Global.h"
#include "game/ItemSlotGrid.h"
#include "game/OfferAds.h"
#include "game/OfferItems.h"
#include "toolkit/UISprite.h"

QD_REGISTER_COMPONENT(PopupGiftItemGet)

void PopupGiftItemGet::InitPopup(GameFactor* gameFactor, InGameData* inGameData) {
    _given.clear();
    std::vector<PlayerProfile::eItem> candidates;
    int m = 0;
    if (gameFactor && inGameData) {
        candidates = OfferItems::Candidates(*gameFactor, inGameData->_highScore);
        // The smaller number wins: with four candidates and a maximum of two, m is 2. Missing
        // tuning or game data leaves m at 0, and nothing is given.
        m = std::min(static_cast<int>(candidates.size()), gameFactor->_adItemChanceMaxCount);
    }
    // The draw and the stock change come first, so a template without slots still gives the gift.
    for (int i = 0; i < m; ++i) {
        // Drawn from the effects' stream: the gift never changes the blocks dealt.
        const int at =
            candidates.size() > 1 ? EffectRandom::Range(0, static_cast<int>(candidates.size())) : 0;
        const PlayerProfile::eItem item = candidates[static_cast<size_t>(at)];
        // Removing the drawn item keeps the gifts different and shortens the range of the next
        // draw.
        candidates.erase(candidates.begin() + at);
        _given.push_back(item);
        // AddItemCount stops at the limit: a stock of 2 with limit 3 and a gift of 2 ends at 3.
        Global::Instance().profile().AddItemCount(item, GameItem::Limit(*gameFactor, item),
                                                  gameFactor->_adItemChanceGiftCount);
    }
    // Slot numbers start at 1 and _given at 0, hence the i - 1: slot 1 shows _given[0].
    ItemSlotGrid::Fill(gameObject(), m, [this](GameObject* slot, int i) {
        if (UISprite* sprite = slot->GetComponent<UISprite>())
            sprite->SetSpriteName(
                Format("Item{0}_on", PlayerProfile::Name(_given[static_cast<size_t>(i - 1)])));
    });
    // The item buttons show the new stock.
    if (GameScene* scene = OfferAds::CurrentGameScene()) scene->UpdateUsedItemUI();
}

void PopupGiftItemGet::Message(GameObject* btn) {
    if (btn && btn->name() == "Close") OfferAds::ClosePopup(gameObject());
}
