/*
 * Connects the confirmation flow of PopupItem to the scene's ItemMakeBigBlockGame.
 */
#include "game/PopupItemMakeBigBlock.h"

#include "engine/TypeRegistry.h"
#include "game/GameScene.h"

QD_REGISTER_COMPONENT(PopupItemMakeBigBlock)

void PopupItemMakeBigBlock::UseItem(GameScene& scene) {
    scene.ItemMakeBigBlockGame();
}
