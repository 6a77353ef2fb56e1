/*
 * Connects the confirmation flow of PopupItem to the scene's ItemBreakLockGame.
 */
#include "game/PopupItemBreakLock.h"

#include "engine/TypeRegistry.h"
#include "game/GameScene.h"

QD_REGISTER_COMPONENT(PopupItemBreakLock)

void PopupItemBreakLock::UseItem(GameScene& scene) {
    scene.ItemBreakLockGame();
}
