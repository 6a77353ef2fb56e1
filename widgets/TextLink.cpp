/*
 * Gives the object a collider if it lacks one, then turns each click into a lookup in the label at
 * the last touch position.
 */
#include "widgets/TextLink.h"

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "toolkit/BoxCollider.h"
#include "toolkit/UICamera.h"
#include "toolkit/UILabel.h"

QD_REGISTER_COMPONENT(TextLink)

void TextLink::Awake() {
    if (!GetComponent<BoxCollider>()) {
        BoxCollider* box = gameObject()->AddComponent<BoxCollider>();
        if (UIWidget* w = GetComponent<UIWidget>()) box->FitTo(*w);
    }
    // Overwrites whatever the handle held, so the label on this object is the one used.
    _label = Handle<UILabel>(GetComponent<UILabel>());
}

void TextLink::OnClick() {
    UILabel* label = _label.Get();
    // Without a label the callback still runs, with an empty string.
    const std::string url = label ? label->GetUrlAtPosition(UICamera::lastWorldPosition()) : std::string();
    if (_callback) _callback(url);
}

void TextLink::Serialize(FieldArchive& ar) {
    ar.Field("_label", _label);
}
