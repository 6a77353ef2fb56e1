/*
 * Keeps the focus choice as a marker component: Set moves the mark to a named button, and Pick
 * looks for it among the buttons given, falling back to known names and then to the first button.
 */
#include "framework/DefaultFocus.h"

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "toolkit/UIButton.h"

QD_REGISTER_COMPONENT(DefaultFocus)

namespace {
GameObject* FindNamed(GameObject* object, std::string_view name) {
    // The start object itself can match; one with the name but no UIButton is passed over and its
    // children are still searched.
    if (object->name() == name && object->GetComponent<UIButton>()) return object;
    for (size_t i = 0; i < object->childCount(); ++i)
        if (GameObject* found = FindNamed(object->GetChild(i), name)) return found;
    return nullptr;
}
}  // namespace

void DefaultFocus::Set(GameObject* layer, std::string_view buttonName) {
    if (!layer) return;
    std::vector<DefaultFocus*> marks;
    layer->GetComponentsInChildren(marks, true);
    for (DefaultFocus* mark : marks) GameObject::Destroy(mark);
    if (GameObject* button = FindNamed(layer, buttonName)) button->AddComponent<DefaultFocus>();
}

UIButton* DefaultFocus::Pick(const std::vector<UIButton*>& buttons) {
    for (UIButton* b : buttons)
        if (DefaultFocus* mark = b->GetComponent<DefaultFocus>(); mark && !mark->IsDestroyed()) return b;
    // The names form the outer loop, so their order wins over the list's: given Close before Yes,
    // Yes is picked.
    for (std::string_view name : {"Yes", "Ads", "Close"})
        for (UIButton* b : buttons)
            if (b->gameObject()->name() == name) return b;
    return buttons.empty() ? nullptr : buttons.front();
}
