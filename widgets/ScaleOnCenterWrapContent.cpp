/*
 * Applies the growth formulas of ScaleOnCenter to the rows of a recycled list. UpdateList takes
 * the axis from the scroll view's movement and the row size from the list, then sets `_isUpdate`
 * to let Update run. Update gives every row the same base treatment in one pass and raises the
 * best row afterwards.
 */
#include "widgets/ScaleOnCenterWrapContent.h"

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UIScrollView.h"
#include "widgets/ScaleOnCenter.h"
#include "widgets/UIWrapContentReBase.h"

QD_REGISTER_COMPONENT(ScaleOnCenterWrapContent)

void ScaleOnCenterWrapContent::UpdateScaleOnCenter(GameObject* target) {
    if (!target) return;
    if (auto* s = target->GetComponent<ScaleOnCenterWrapContent>()) s->UpdateList();
}

void ScaleOnCenterWrapContent::UpdateList() {
    _isUpdate = false;
    UIScrollView* scroll = FindScrollView();
    UIWrapContentReBase* list = GetComponent<UIWrapContentReBase>();
    if (!scroll || !list) {
        GameObject::Destroy(this);
        return;
    }
    const bool h = scroll->movement == UIScrollView::Movement::Horizontal;
    const bool v = scroll->movement == UIScrollView::Movement::Vertical;
    // The effect works along one axis, so any other movement setting removes the component.
    if (!h && !v) {
        GameObject::Destroy(this);
        return;
    }
    _scrollViewIsHorizontal = h;
    // For example, 2 children involved and an itemSize of 150 end the growth at 300.
    _maxOffset = float(_childsInvolved) * float(list->itemSize);
    CollectItems(_isCenterChild);
    _offsetSize = 1.0f;
    if (!_items.empty()) {
        const glm::vec3 first = _items.front().Get()->transform().localPosition;
        // The full lift has no factor of one half here: `_fixedSize` 100 and an increase of 0.4
        // give 40.
        _offsetSize = _fixedSize * (h ? _scaleIncreaseBy.y : _scaleIncreaseBy.x);
        _offsetPos = h ? first.y : first.x;
    }
    _isUpdate = true;
}

void ScaleOnCenterWrapContent::Update() {
    UIScrollView* scroll = _scrollView.Get();
    UIPanel* panel = scroll ? scroll->panel() : nullptr;
    if (!panel || !_isUpdate || _items.empty()) return;
    const glm::vec3 P = panel->transform().localPosition;
    const int D = panel->depth();
    float best = -1.0f;
    GameObject* bestItem = nullptr;
    for (const Handle<GameObject>& hnd : _items) {
        GameObject* item = hnd.Get();
        if (!item) continue;
        Transform& t = item->transform();
        const float p = _scrollViewIsHorizontal ? P.x + t.localPosition.x : P.y + t.localPosition.y;
        const float g = ScaleOnCenter::Growth(p, _maxOffset);
        if (g > best) {
            best = g;
            bestItem = item;
        }
        ScaleOnCenter::ApplyGrowth(t, g, _scaleIncreaseBy, _scrollViewIsHorizontal, _offsetPos, _offsetSize);
        // Each row is lowered and loses its focus mark first; the best row is known only after the
        // loop, and setting it earlier would be overwritten.
        if (UIPanel* ip = item->GetComponent<UIPanel>()) ip->SetDepth(D + 1);
        if (!_focusObject.empty())
            if (GameObject* f = item->Find(_focusObject)) f->SetActive(false);
    }
    // Stays null when no row has g above -1; then no row is raised or marked.
    if (bestItem) {
        if (UIPanel* ip = bestItem->GetComponent<UIPanel>()) ip->SetDepth(D + 2);
        if (!_focusObject.empty())
            if (GameObject* f = bestItem->Find(_focusObject)) f->SetActive(true);
    }
}
