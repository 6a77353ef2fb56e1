// What the four item confirmations share: "Close" closes the popup; "Ads"
// confirms — when the current scene is the game scene the popup closes and
// the game uses the item at once (no advertisement is shown for an item).
// When the game scene is gone, "Ads" does nothing and the popup stays open.
// The buttons stay live while the close animation plays, so a confirmation
// is taken once: later presses do nothing.
#pragma once

#include "framework/PopupBase.h"

class GameScene;

class PopupItem : public PopupBase {
    QD_COMPONENT(PopupItem)
  public:
    void Message(GameObject* btn) override;

    bool _isAnswered = false;

  protected:
    // The game's use operation of this popup's item.
    virtual void UseItem(GameScene& /*scene*/) {}
};
