/*
 * Closes the loading popup through the manager when its "Close" button is clicked, ignoring other
 * buttons.
 */
#include "framework/PopupLoading.h"

#include "engine/TypeRegistry.h"

QD_REGISTER_COMPONENT(PopupLoading)

void PopupLoading::Message(GameObject* btn) {
    if (!btn || btn->name() != "Close") return;
    if (PopupManager* manager = PopupManager::Find())
        manager->Close(gameObject(), PopupManager::PopupAnimation::Close);
}
