/*
 * Handles the answer to an item confirmation: "Close" only closes the popup, while "Ads" closes it
 * and then calls UseItem, which each item's popup overrides.
 */
#include "game/PopupItem.h"

#include "engine/TypeRegistry.h"
#include "framework/PopupManager.h"
#include "framework/SceneDirector.h"
#include "framework/base/Log.h"
#include "game/GameScene.h"

void PopupItem::Message(GameObject* btn) {
    if (!btn || _isAnswered) return;
    const std::string& name = btn->name();
    if (name == "Close") {
        _isAnswered = true;
        if (PopupManager* manager = PopupManager::Find())
            manager->Close(gameObject(), PopupManager::PopupAnimation::Close);
        return;
    }
    if (name == "Ads") {
        GameScene* scene = dynamic_cast<GameScene*>(SceneDirector::GetCurScene());
        // This check comes before _isAnswered is set, so a press without the game scene does not
        // use up the one answer.
        if (!scene) {
            Log::Warning("PopupItem: the current scene is not the game scene; the item is not used");
            return;
        }
        // Set before the item is used, so a second press cannot spend it twice.
        _isAnswered = true;
        if (PopupManager* manager = PopupManager::Find())
            manager->Close(gameObject(), PopupManager::PopupAnimation::Close);
        UseItem(*scene);
    }
}
