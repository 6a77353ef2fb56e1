/*
 * Small static helpers that keep no state and tolerate a missing ads service or popup manager.
 */
#include "game/OfferAds.h"

#include "engine/GameObject.h"
#include "framework/PopupManager.h"
#include "framework/SceneDirector.h"
#include "game/GameScene.h"

GameScene* OfferAds::CurrentGameScene() {
    return GameScene::Current();
}

bool OfferAds::IsRewardedReady() {
    AdsIntegration* ads = AdsIntegration::Instance();
    // Without an ads service this is false, so callers need no null check of their own.
    return ads && ads->IsReady(AdsIntegration::AdsType::REWARD);
}

void OfferAds::ClosePopup(GameObject* popup) {
    if (!popup) return;
    if (PopupManager* manager = PopupManager::Find())
        manager->Close(popup, PopupManager::PopupAnimation::Close);
    else
        GameObject::Destroy(popup);  // not opened by a manager: nothing else would remove it
}
