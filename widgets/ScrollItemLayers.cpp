/*
 * Measures the layer once in Start and then places it from the target's position on every update.
 * The ratio comes from the first axis that the ScrollItem can drag and whose collider size is not
 * zero, and it serves for all axes. Widgets added or resized after Start do not change it.
 */
#include "widgets/ScrollItemLayers.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "toolkit/BoxCollider.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UIWidget.h"
#include "widgets/ScrollItem.h"

QD_REGISTER_COMPONENT(ScrollItemLayers)

void ScrollItemLayers::Start() {
    GameObject* parent = gameObject()->parent();
    ScrollItem* item = parent ? parent->GetComponentInParent<ScrollItem>() : nullptr;
    _scrollItem = Handle<ScrollItem>(item);
    if (!item) return;
    // The ScrollItem looks for its panel lazily, so it may have none yet when this layer starts.
    if (!item->panelRegion.Get()) item->FindPanel();
    if (UIPanel* panel = item->panelRegion.Get()) _clippingSize = panel->GetViewSize();
    if (GameObject* t = item->target.Get())
        _targetCollider = Handle<BoxCollider>(t->GetComponent<BoxCollider>());
    // The size of the layer's own widgets, in its local space.
    std::vector<UIWidget*> widgets;
    gameObject()->GetComponentsInChildren(widgets);
    glm::vec2 mn(1e30f), mx(-1e30f);
    for (UIWidget* w : widgets) {
        glm::vec3 corners[4];
        w->GetWorldCorners(corners);
        for (const glm::vec3& c : corners) {
            const glm::vec3 l = transform().InverseTransformPoint(c);
            mn = glm::min(mn, glm::vec2(l));
            mx = glm::max(mx, glm::vec2(l));
        }
    }
    // Without widgets the size stays zero, which makes the ratio zero and holds the layer at its
    // local origin.
    if (!widgets.empty()) _size = glm::vec3(mx - mn, 0.0f);
}

void ScrollItemLayers::Update() {
    ScrollItem* item = _scrollItem.Get();
    BoxCollider* collider = _targetCollider.Get();
    GameObject* t = item ? item->target.Get() : nullptr;
    if (!item || !collider || !t) return;
    float r;
    if (item->scale.x > 0.0f && collider->size.x != 0.0f)
        r = _size.x / collider->size.x;
    else if (item->scale.y > 0.0f && collider->size.y != 0.0f)
        r = _size.y / collider->size.y;
    else
        return;
    // A layer 500 wide over a collider 1000 wide has a ratio of 0.5, so a target at x = -200 puts
    // it at -110.
    transform().localPosition = t->transform().localPosition * r * 1.1f;
}
