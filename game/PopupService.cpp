/*
 * Passes buy and restore requests to the purchase component on the current game scene's object,
 * looked up anew for each request.
 */
#include "game/PopupService.h"

#include "engine/GameObject.h"
#include "framework/SceneDirector.h"
#include "framework/base/Log.h"
#include "game/GameScene.h"
#include "services/InAppPurchase.h"
#include "services/ServiceHooks.h"

GameScene* PopupService::CurrentGameScene() {
    return GameScene::Current();
}

InAppPurchase* PopupService::Purchase() {
    GameScene* scene = CurrentGameScene();
    if (!scene) return nullptr;
    InAppPurchase* iap = scene->gameObject()->GetComponent<InAppPurchase>();
    if (!iap) Log::Warning("PopupService: the game scene has no purchase component");
    return iap;
}

// True means the request was handed on, not that the purchase went through.
bool PopupService::BuyNoAds() {
    InAppPurchase* iap = Purchase();
    if (!iap) return false;
    iap->BuyProductID(iap->_productId);
    return true;
}

// The result only tells whether a purchase component was found; whether anything was restored
// reaches the player through the message.
bool PopupService::RestoreNoAds() {
    InAppPurchase* iap = Purchase();
    if (!iap) return false;
    const bool restored = iap->RestoreProductID(iap->_productId);
    ServiceHooks::ShowInstantMessage(restored ? kRestoredText : kNothingToRestoreText, kMessageSeconds);
    return true;
}
