/*
 * Carries an offer from button to reward: Message requests the advertisement, AdsCallback delays
 * the grant, and OnGrant closes the popup before calling the subclass's Grant.
 */
#include "game/PopupChanceOffer.h"

#include "engine/GameObject.h"
#include "game/GameScene.h"
#include "game/OfferAds.h"

void PopupChanceOffer::Message(GameObject* btn) {
    if (!btn || _isClosed) return;
    const std::string& name = btn->name();
    if (name == "Close") {
        _isClosed = true;
        OfferAds::ClosePopup(gameObject());
    } else if (name == "Ads") {
        if (OfferAds::IsRewardedReady() && OfferAds::CurrentGameScene()) OfferAds::ShowRewarded(this);
    }
}

void PopupChanceOffer::AdsCallback(int isShow) {
    if (isShow == 1) Invoke(&PopupChanceOffer::OnGrant, kGrantDelay);
}

void PopupChanceOffer::OnGrant() {
    // Close pressed during the delay wins, and a second pending call cannot grant twice.
    if (_isClosed) return;
    GameScene* scene = OfferAds::CurrentGameScene();
    if (!scene) return;
    _isClosed = true;
    OfferAds::ClosePopup(gameObject());
    Grant(*scene);
}
