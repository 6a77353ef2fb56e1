// What the two first-settle offers (special chance, ad item chance) share:
// "Close" declines, "Ads" shows a rewarded advertisement, and a watched one
// closes the popup and grants the offer a moment later. Each popup takes one
// answer, so a second tap during its close animation grants nothing.
#pragma once

#include "framework/PopupBase.h"

class GameScene;

class PopupChanceOffer : public PopupBase {
  public:
    static constexpr float kGrantDelay = 0.1f;

    void Message(GameObject* btn) override;
    void AdsCallback(int isShow);
    void OnGrant();

  protected:
    // The offer's reward, given to the game scene.
    virtual void Grant(GameScene& scene) = 0;

  private:
    bool _isClosed = false;
};
