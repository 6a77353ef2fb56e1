/*
 * Sizes the offer's slot row from the current candidates and hands a granted reward to the game
 * scene.
 */
#include "game/PopupAdItemChance.h"

#include <algorithm>
#include <string>

#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "game/GameScene.h"
#include "game/ItemSlotGrid.h"
#include "game/OfferAds.h"
#include "game/OfferItems.h"

QD_REGISTER_COMPONENT(PopupAdItemChance)

void PopupAdItemChance::InitPopup(GameFactor* gameFactor, InGameData* inGameData) {
    // Stays 0 when either argument is null, which leaves the grid empty.
    int m = 0;
    if (gameFactor && inGameData) {
        const int n = static_cast<int>(OfferItems::Candidates(*gameFactor, inGameData->_highScore).size());
        // Four candidates with a maximum of 2 give 2 slots.
        m = std::min(n, gameFactor->_adItemChanceMaxCount);
    }
    ItemSlotGrid::Fill(gameObject(), m);
}

void PopupAdItemChance::Grant(GameScene& scene) {
    scene.AdItemChanceGame();
}
