/*
 * Turns taps on the quit popup into either a closing popup or the end of the game; buttons are
 * told apart by object name.
 */
#include "framework/PopupQuit.h"

#include "engine/Application.h"
#include "engine/TypeRegistry.h"
#include "framework/FrameworkHooks.h"

QD_REGISTER_COMPONENT(PopupQuit)

void PopupQuit::Message(GameObject* btn) {
    if (!btn) return;
    if (btn->name() == "Close") {
        if (PopupManager* manager = PopupManager::Find())
            manager->Close(gameObject(), PopupManager::PopupAnimation::Close);
    } else if (btn->name() == "Yes") {
        FrameworkHooks::ScheduleQuitReminder();
        Application::Quit();
    }
}
