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
    int m = 0;
    if (gameFactor && inGameData) {
        const int n = static_cast<int>(OfferItems::Candidates(*gameFactor, inGameData->_highScore).size());
        m = std::min(n, gameFactor->_adItemChanceMaxCount);
    }
    ItemSlotGrid::Fill(gameObject(), m);
}

void PopupAdItemChance::Message(GameObject* btn) {
    if (!btn || _isClosed) return;
    const std::string& name = btn->name();
    if (name == "Close") {
        _isClosed = true;
        OfferAds::ClosePopup(gameObject());
    } else if (name == "Ads") {
        if (OfferAds::IsRewardedReady() && OfferAds::CurrentGameScene()) OfferAds::ShowRewarded(this);
    }
}

void PopupAdItemChance::AdsCallback(int isShow) {
    if (isShow == 1) Invoke(&PopupAdItemChance::OnAdItemChanceGame, kGrantDelay);
}

void PopupAdItemChance::OnAdItemChanceGame() {
    if (_isClosed) return;
    GameScene* scene = OfferAds::CurrentGameScene();
    if (!scene) return;
    _isClosed = true;
    OfferAds::ClosePopup(gameObject());
    scene->AdItemChanceGame();
}
