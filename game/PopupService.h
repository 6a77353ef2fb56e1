// What the game's popups ask of the scene around them: whether the current
// scene is the game scene, and the purchase component that scene carries.
#pragma once

class GameScene;
class InAppPurchase;

class PopupService {
  public:
    // The game scene when it is the director's current scene, else null.
    static GameScene* CurrentGameScene();
    // Buys or restores the product that removes advertisements, through the
    // game scene's purchase component; nothing outside the game scene. A
    // restore says in an instant message whether it restored anything.
    static bool BuyNoAds();
    static bool RestoreNoAds();
    static constexpr const char* kRestoredText = "Purchase restored: advertisements are off";
    static constexpr const char* kNothingToRestoreText = "Nothing to restore: no purchase was found";
    static constexpr float kMessageSeconds = 2.0f;

  private:
    static InAppPurchase* Purchase();
};
