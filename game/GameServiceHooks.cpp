/*
 * Fills the ServiceHooks callbacks with small functions that pass each request on to the game's
 * own managers. They look their manager up when called and capture none, so they keep working
 * after a scene change, and sound or message requests without a manager do nothing. Assigning a
 * hook replaces the previous one.
 */
#include "game/GameServiceHooks.h"

#include <string>

#include "data/TableManager.h"
#include "engine/GameObject.h"
#include "framework/InstanceMsg.h"
#include "framework/MsgBox.h"
#include "framework/SoundManager.h"
#include "game/Global.h"
#include "game/StoreConfirm.h"
#include "services/ServiceHooks.h"

void GameServiceHooks::Install() {
    ServiceHooks& hooks = ServiceHooks::Get();
    hooks.showLoading = [](bool show) { Global::ShowLoading(show); };
    hooks.setNoAds = [] { Global::Instance().SetNoAds(); };
    hooks.pauseSound = [] {
        if (SoundManager* sound = SoundManager::Instance()) sound->PauseSound();
    };
    hooks.resumeSound = [] {
        if (SoundManager* sound = SoundManager::Instance()) sound->ResumeSound();
    };
    hooks.showInstantMessage = [](const std::string& text, float seconds) {
        if (InstanceMsg* messages = InstanceMsg::Instance())
            messages->AddMsg(text, InstanceMsg::Position::Center, seconds);
    };
    hooks.showMessageBox = [](const MessageBoxRequest& request) {
        MsgBox* boxes = MsgBox::Instance();
        if (!boxes) return;
        const auto type = request.kind == "MsgBox_One_Big" ? MsgBox::MSGBOXTYPE::MsgBox_One_Big
                                                           : MsgBox::MSGBOXTYPE::MsgBox_One;
        // Copied because the request is only a reference, while the button may be pressed long
        // after this call has returned.
        auto answer = request.onAnswer;
        // The answer runs before the box closes, and the owner is looked up again because it may
        // have gone by then.
        GameObject* box = boxes->Show(type, request.textId, [answer](GameObject* shown, GameObject*) {
            if (answer) answer();
            if (MsgBox* owner = MsgBox::Find()) owner->Close(shown);
        });
        // Only the first text id is used; with an empty list the button keeps its label.
        if (box && !request.buttonTextIds.empty()) boxes->ChangeLabelYes(box, request.buttonTextIds.front());
    };
    hooks.ensureTableManager = [] { TableManager::Instance(); };
    StoreConfirm::Install();
}
