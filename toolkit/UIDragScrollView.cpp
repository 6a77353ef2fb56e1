/*
 * Forwards touch events to one scroll view, looked up on first use and remembered, and keeps track
 * of an open press so that disabling the component can end it.
 */
#include "toolkit/UIDragScrollView.h"

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"

QD_REGISTER_COMPONENT(UIDragScrollView)

UIScrollView* UIDragScrollView::Find() {
    if (!scrollView) scrollView = gameObject()->GetComponentInParent<UIScrollView>(true);
    return scrollView.Get();
}

void UIDragScrollView::Start() {
    Find();
}

void UIDragScrollView::OnDisable() {
    // A press that never gets its release would leave the view stuck.
    if (_pressed)
        if (UIScrollView* s = scrollView.Get()) s->Press(false);
    _pressed = false;
}

void UIDragScrollView::OnPress(bool pressed) {
    // Noted even when no view is found; OnDisable then uses the stored handle without searching
    // again.
    _pressed = pressed;
    if (UIScrollView* s = Find()) s->Press(pressed);
}

void UIDragScrollView::OnDrag(glm::vec2 delta) {
    if (UIScrollView* s = Find()) s->Drag(delta);
}

void UIDragScrollView::OnScroll(float delta) {
    if (UIScrollView* s = Find()) s->Scroll(delta);
}

void UIDragScrollView::Serialize(FieldArchive& ar) {
    ar.Field("scrollView", scrollView);
}
