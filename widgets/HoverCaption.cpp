/*
 * Waking, hovering and switching off all go through Show, which stores the state and passes it to
 * the caption. The caption is looked up by name on each call, so without one only the flag
 * changes.
 */
#include "widgets/HoverCaption.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"

QD_REGISTER_COMPONENT(HoverCaption)

GameObject* HoverCaption::Caption() const {
    return gameObject()->Find(kCaptionName);
}

void HoverCaption::Awake() {
    if (!Caption()) Debug::LogWarning("HoverCaption: " + gameObject()->name() + " has no child Caption");
    Show(false);
}

void HoverCaption::OnDisable() {
    Show(false);
}

void HoverCaption::OnHover(bool over) {
    Show(over);
}

void HoverCaption::Show(bool show) {
    _shown = show;
    if (GameObject* caption = Caption()) caption->SetActive(show);
}
