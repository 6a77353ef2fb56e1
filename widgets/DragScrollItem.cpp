/*
 * Relays touch events to a ScrollItem that is either set beforehand or looked up among the parents
 * on start. Without a target, events are dropped.
 */
#include "widgets/DragScrollItem.h"

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "widgets/ScrollItem.h"

QD_REGISTER_COMPONENT(DragScrollItem)

void DragScrollItem::FindScrollItem() {
    scrollItem = Handle<ScrollItem>(gameObject()->GetComponentInParent<ScrollItem>());
}

void DragScrollItem::Start() {
    mStarted = true;
    if (!scrollItem.Get()) {
        FindScrollItem();
        mAutoFind = true;
    }
}

// OnPress ignores events while the component is inactive, so a press still held at switch-off is
// released here directly.
void DragScrollItem::OnDisable() {
    if (ScrollItem* s = scrollItem.Get(); s && mStarted) s->OnPress(false);
}

void DragScrollItem::OnPress(bool pressed) {
    if (!isActiveAndEnabled()) return;
    if (ScrollItem* s = scrollItem.Get()) s->OnPress(pressed);
    // A target that was looked up is looked up again after each release, so an object moved under
    // another ScrollItem follows the new one from the next press. A preset target is kept.
    if (!pressed && mAutoFind) FindScrollItem();
}

void DragScrollItem::OnDrag(glm::vec2 delta) {
    if (!isActiveAndEnabled()) return;
    if (ScrollItem* s = scrollItem.Get()) s->OnDrag(delta);
}

void DragScrollItem::OnScroll(float delta) {
    if (!isActiveAndEnabled()) return;
    if (ScrollItem* s = scrollItem.Get()) s->OnScroll(delta);
}

void DragScrollItem::Serialize(FieldArchive& ar) {
    ar.Field("scrollItem", scrollItem);
}
