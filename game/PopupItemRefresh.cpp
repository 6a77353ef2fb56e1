/*
 * Connects the confirmation flow of PopupItem to the scene's ItemRefreshGame.
 */
#include "game/PopupItemRefresh.h"

#include "engine/TypeRegistry.h"
#include "game/GameScene.h"

QD_REGISTER_COMPONENT(PopupItemRefresh)

void PopupItemRefresh::UseItem(GameScene& scene) {
    scene.ItemRefreshGame();
}
