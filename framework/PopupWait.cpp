/*
 * Opens and closes the wait popup through the manager; a second Show is ignored while one is open,
 * and Close never creates a manager.
 */
#include "framework/PopupWait.h"

#include "engine/TypeRegistry.h"

QD_REGISTER_COMPONENT(PopupWait)

void PopupWait::Show() {
    PopupManager* manager = PopupManager::Instance();
    if (!manager || manager->IsOpenPopup<PopupWait>()) return;
    if (PopupWait* wait = manager->Show<PopupWait>(PopupManager::PopupAnimation::Open, true))
        wait->InitPopup();
}

void PopupWait::Close() {
    if (PopupManager* manager = PopupManager::Find())
        manager->Close<PopupWait>(PopupManager::PopupAnimation::Close);
}
