/*
 * Fills a scroll view with a few row objects cloned from a template and reused for many entries.
 * Setup builds an empty list and hands over to the update path when live rows exist; that path
 * adds rows but removes none. Both take the row count from CalcClipItemCount and store the
 * callback and index range on the list. When the entries are fewer than that count, rows get fixed
 * places and scrolling is switched off.
 */
#include "widgets/UIWrapContentReBase.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/TypeRegistry.h"
#include "framework/SoundManager.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UIScrollView.h"
#include "widgets/ScaleOnCenterWrapContent.h"

QD_REGISTER_COMPONENT(UIWrapContentReBase)

namespace {
bool IsHorizontal(UIScrollView* s) {
    return s->movement == UIScrollView::Movement::Horizontal;
}
bool IsVertical(UIScrollView* s) {
    return s->movement == UIScrollView::Movement::Vertical;
}
}  // namespace

void UIWrapContentReBase::Awake() {
    cullContent = false;
}

void UIWrapContentReBase::UpdateItem() {
    for (size_t i = 0; i < _children.size(); ++i) UpdateItem(_children[i], static_cast<int>(i));
}

// Destroyed rows can still be in the child list, so they are filtered out; counting them would
// make a cleared list look filled.
int UIWrapContentReBase::LiveChildCount() const {
    int n = 0;
    for (size_t i = 0; i < gameObject()->childCount(); ++i)
        if (!gameObject()->GetChild(i)->IsDestroyed()) ++n;
    return n;
}

// With items of 100 and a view of 550, 10 entries give 5, then 6 for the partly covered strip,
// then 7 because more entries exist. With 3 entries the first branch rounds 5.5 up to 6, which is
// more than the entries. A movement that is neither horizontal nor vertical counts as an extent of
// 0.
int UIWrapContentReBase::CalcClipItemCount(UIScrollView* scrollView, float itemSize, int viewCount) {
    UIPanel* panel = scrollView ? scrollView->panel() : nullptr;
    if (!panel || itemSize <= 0.0f) return 0;
    const glm::vec2 view = panel->GetViewSize();
    const bool h = IsHorizontal(scrollView), v = IsVertical(scrollView);
    const float extent = h ? view.x : v ? view.y : 0.0f;
    const float c = extent / itemSize;
    int n;
    if (float(viewCount) <= c) {
        n = static_cast<int>(std::ceil(c));
    } else {
        n = static_cast<int>(c);
        if ((h || v) && float(n) * itemSize < extent) ++n;
    }
    return n < viewCount ? n + 1 : n;
}

// Inactive objects are searched too, so a hidden list can be set up.
UIWrapContentReBase* UIWrapContentReBase::FindList(UIScrollView* scrollView) {
    return scrollView ? scrollView->gameObject()->GetComponentInChildren<UIWrapContentReBase>(true) : nullptr;
}

void UIWrapContentReBase::AddRow(UIWrapContentReBase* list, GameObject* rowTemplate, int i) {
    GameObject* row = Instantiate(rowTemplate, list->gameObject());
    if (!row) return;
    row->SetActive(true);
    row->SetName("Item " + std::to_string(i + 1));
    glm::vec3& p = row->transform().localPosition;
    p = rowTemplate->transform().localPosition;
    // The 0.1 steps give new rows distinct positions in creation order, which the later sort by
    // position relies on.
    if (list->horizontal())
        p.x += 0.1f * float(i);
    else
        p.y -= 0.1f * float(i);
}

// Vertical indices run downward: 5 entries span -4 to 0, while a horizontal list spans 0 to 4.
// Callbacks receive these signed indices.
void UIWrapContentReBase::ApplyRange(UIWrapContentReBase* list, int count) {
    if (list->horizontal()) {
        list->minIndex = 0;
        list->maxIndex = count - 1;
    } else {
        list->minIndex = 1 - count;
        list->maxIndex = 0;
    }
}

// Places rows from the origin in steps of itemSize, following the order of _children, so that list
// must be sorted first.
void UIWrapContentReBase::LayOutDirectly(UIWrapContentReBase* list) {
    for (size_t k = 0; k < list->_children.size(); ++k) {
        const float d = float(k) * float(list->itemSize);
        list->_children[k]->transform().localPosition =
            list->horizontal() ? glm::vec3(d, 0, 0) : glm::vec3(0, -d, 0);
    }
}

void UIWrapContentReBase::SetupWrapContentItem(UIScrollView* scrollView, GameObject* rowTemplate, int count,
                                               InitItem updateItem) {
    UIWrapContentReBase* list = FindList(scrollView);
    if (!list || !rowTemplate) return;
    if (list->LiveChildCount() > 0) {
        UpdateWrapContentItem(scrollView, rowTemplate, count, std::move(updateItem));
        return;
    }
    list->CacheScrollView();
    list->onInitializeItem = std::move(updateItem);
    const int n = CalcClipItemCount(scrollView, float(list->itemSize), count);
    // 10 entries with n = 7 make 8 rows; 3 entries with n = 6 make 6.
    const int rows = count >= n ? n + 1 : n;
    for (size_t i = list->gameObject()->childCount(); i-- > 0;)
        GameObject::Destroy(list->gameObject()->GetChild(i));
    for (int i = 0; i < rows; ++i) AddRow(list, rowTemplate, i);
    ApplyRange(list, count);
    list->SortBasedOnScrollMovement();
    scrollView->ResetPosition();
    scrollView->SetEnabled(count >= n);
    if (count < n) LayOutDirectly(list);
    ScaleOnCenterWrapContent::UpdateScaleOnCenter(list->gameObject());
    if (SoundManager* sound = SoundManager::Instance()) sound->UpdateButtonSound(list->gameObject());
}

void UIWrapContentReBase::UpdateWrapContentItem(UIScrollView* scrollView, GameObject* rowTemplate, int count,
                                                InitItem updateItem) {
    UIWrapContentReBase* list = FindList(scrollView);
    if (!list || !rowTemplate) return;
    list->CacheScrollView();
    list->onInitializeItem = std::move(updateItem);
    const int n = CalcClipItemCount(scrollView, float(list->itemSize), count);
    const int rows = count >= n ? n + 1 : n;
    // When the count shrinks, surplus rows stay and only the index range narrows.
    const int have = list->LiveChildCount();
    if (have < rows) {
        for (int i = have; i < rows; ++i) AddRow(list, rowTemplate, i);
        list->SortBasedOnScrollMovement();
    }
    ApplyRange(list, count);
    // Existing rows still show old data; the refresh follows the new callback and range so that it
    // uses both.
    list->UpdateItem();
    if (count < n) LayOutDirectly(list);
    scrollView->SetEnabled(count >= n);
    ScaleOnCenterWrapContent::UpdateScaleOnCenter(list->gameObject());
    if (count >= n) {
        // A shorter list can leave the view beyond its end. The old bounds are dropped first, so
        // the pull back works with the new ones.
        scrollView->InvalidateBounds();
        scrollView->RestrictWithinBounds(true, scrollView->canMoveHorizontally(),
                                         scrollView->canMoveVertically());
    }
}
