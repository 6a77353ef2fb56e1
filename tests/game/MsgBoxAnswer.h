// Answers the newest message box as a tap on its button would.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "framework/MsgBox.h"
#include "toolkit/UIButton.h"

// Runs the click handlers of the newest box's button named `name` ("Yes",
// "Close"); false when no box or no such button is there.
inline bool AnswerTopBox(const std::string& name) {
    MsgBox* boxes = MsgBox::Find();
    if (!boxes) return false;
    for (auto it = boxes->openBoxes().rbegin(); it != boxes->openBoxes().rend(); ++it) {
        GameObject* box = it->Get();
        if (!box || box->IsDestroyed()) continue;
        std::vector<UIButton*> buttons;
        box->GetComponentsInChildren(buttons);
        for (UIButton* b : buttons)
            if (b->gameObject()->name() == name) {
                const auto handlers = b->onClick;
                for (const auto& h : handlers)
                    if (h) h();
                return true;
            }
        return false;
    }
    return false;
}
