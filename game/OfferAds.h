// What the offer popups share: the game scene when it is the current scene,
// the rewarded advertisement's readiness, the request that routes its result
// back to the popup while the popup lives, and the popup's close.
#pragma once

#include "engine/Object.h"
#include "services/AdsIntegration.h"

class GameObject;
class GameScene;

class OfferAds {
  public:
    // The game scene when it is the director's current scene, else null.
    static GameScene* CurrentGameScene();
    static bool IsRewardedReady();

    // Asks the mediation for a rewarded advertisement; `popup->AdsCallback(isShow)`
    // gets the result unless the popup is gone by then. True when the request was taken.
    template <class P>
    static bool ShowRewarded(P* popup) {
        AdsIntegration* ads = AdsIntegration::Instance();
        if (!ads) return false;
        Handle<P> self(popup);
        return ads->Show([self](int isShow) {
            if (P* p = self.Get()) p->AdsCallback(isShow);
        });
    }

    // Closes `popup` through the popup manager with the Close animation.
    static void ClosePopup(GameObject* popup);
};
