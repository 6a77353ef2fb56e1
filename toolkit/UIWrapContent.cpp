/*
 * Reuses a small ring of item objects for a long list by moving each one a full ring length when
 * it falls too far from the view's centre. The sort methods collect the children and lay them out
 * from 0; WrapContent then runs on every LateUpdate and works on that collected list. Entry
 * indices aren't stored but computed from positions, so an item must be moved before UpdateItem is
 * called. Children added later join in after the next sort.
 */
#include "toolkit/UIWrapContent.h"

#include <algorithm>
#include <cmath>

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UIScrollView.h"

QD_REGISTER_COMPONENT(UIWrapContent)

UIScrollView* UIWrapContent::scrollView() {
    CacheScrollView();
    return _scroll.Get();
}

bool UIWrapContent::CacheScrollView() {
    if (!_scroll) {
        // The search starts at the parent, so a scroll view on this same object isn't considered.
        GameObject* p = gameObject()->parent();
        _scroll = p ? p->GetComponentInParent<UIScrollView>(true) : nullptr;
    }
    UIScrollView* s = _scroll.Get();
    if (!s) return false;
    // Read again on each call, so a change of movement is followed. Anything but Horizontal is
    // laid out vertically.
    _horizontal = s->movement == UIScrollView::Movement::Horizontal;
    return true;
}

void UIWrapContent::Start() {
    // Must come first, since WrapContent does nothing while the child list is empty. Without a
    // scroll view above, the list stays empty until a later sort finds one.
    SortBasedOnScrollMovement();
    WrapContent();
}

void UIWrapContent::SortBasedOnScrollMovement() {
    if (!CacheScrollView()) return;
    _children.clear();
    for (size_t i = 0; i < gameObject()->childCount(); ++i) {
        GameObject* c = gameObject()->GetChild(i);
        if (!c->IsDestroyed()) _children.push_back(c);
    }
    if (_horizontal)
        std::stable_sort(_children.begin(), _children.end(), [](GameObject* a, GameObject* b) {
            return a->transform().localPosition.x < b->transform().localPosition.x;
        });
    else
        std::stable_sort(_children.begin(), _children.end(), [](GameObject* a, GameObject* b) {
            // Y points up, so descending order puts the top item first. The stable sort keeps
            // items at equal positions in child order.
            return a->transform().localPosition.y > b->transform().localPosition.y;
        });
    ResetChildPositions();
}

void UIWrapContent::SortAlphabetically() {
    if (!CacheScrollView()) return;
    _children.clear();
    for (size_t i = 0; i < gameObject()->childCount(); ++i)
        if (!gameObject()->GetChild(i)->IsDestroyed()) _children.push_back(gameObject()->GetChild(i));
    std::stable_sort(_children.begin(), _children.end(),
                     [](GameObject* a, GameObject* b) { return a->name() < b->name(); });
    ResetChildPositions();
}

void UIWrapContent::ResetChildPositions() {
    for (size_t i = 0; i < _children.size(); ++i) {
        Transform& t = _children[i]->transform();
        const float d = float(i) * itemSize;
        // With an itemSize of 100 the third item goes to x 200 or y -200, and its other
        // coordinates become 0.
        t.localPosition = _horizontal ? glm::vec3(d, 0, 0) : glm::vec3(0, -d, 0);
        UpdateItem(_children[i], static_cast<int>(i));
    }
}

void UIWrapContent::UpdateItem(GameObject* item, int index) {
    // A handler set after Start misses the calls of the first layout.
    if (!onInitializeItem || !item) return;
    const glm::vec3 p = item->transform().localPosition;
    // Rounds to the nearest entry, so small float errors in the position don't pick the neighbour:
    // y -299.99 with size 100 gives -3.
    const int real = static_cast<int>(std::lround((_horizontal ? p.x : p.y) / itemSize));
    onInitializeItem(item, index, real);
}

void UIWrapContent::WrapContent() {
    UIScrollView* s = scrollView();
    UIPanel* panel = s ? s->panel() : nullptr;
    if (!panel || _children.empty() || itemSize <= 0) return;
    // Half the ring's length. Five items of 100 give 250: an item 260 before the centre moves on
    // by 500 and lands 240 after it. An item moves at most once per call.
    const float extents = itemSize * _children.size() * 0.5f;
    const glm::vec4 r = panel->finalClipRegion();
    // The view's centre and half size in this object's local space.
    const glm::vec3 centre =
        transform().InverseTransformPoint(panel->transform().TransformPoint({r.x, r.y, 0}));
    const float halfView = (_horizontal ? r.z : r.w) * 0.5f;
    // Vertical limits are zero or negative: ten entries need minIndex -9 and maxIndex 0.
    const bool unlimited = minIndex == maxIndex;
    bool allWithinRange = true;
    for (size_t i = 0; i < _children.size(); ++i) {
        GameObject* c = _children[i];
        Transform& t = c->transform();
        // A reference into the transform, so adding to it moves the item.
        float& axis = _horizontal ? t.localPosition.x : t.localPosition.y;
        const float distance = axis - (_horizontal ? centre.x : centre.y);
        float moved = 0;
        if (distance < -extents)
            moved = extents * 2.0f;
        else if (distance > extents)
            moved = -extents * 2.0f;
        if (moved != 0) {
            // Tests the entry the item would get; if that is out of range, the item stays where it
            // is.
            const int real = static_cast<int>(std::lround((axis + moved) / itemSize));
            if (unlimited || (minIndex <= real && real <= maxIndex)) {
                axis += moved;
                UpdateItem(c, static_cast<int>(i));
            } else {
                allWithinRange = false;
            }
        }
        if (cullContent) {
            const float d = std::fabs(axis - (_horizontal ? centre.x : centre.y));
            const int real = static_cast<int>(std::lround(axis / itemSize));
            const bool inRange = unlimited || (minIndex <= real && real <= maxIndex);
            // Judged after the move, with one item of margin: a half view of 200 and items of 100
            // keep an item active below a distance of 300.
            const bool visible = d < halfView + itemSize && inRange;
            if (c->activeSelf() != visible) c->SetActive(visible);
        }
    }
    // Inside a limited range the view scrolls freely over the few items; at
    // either end of the range it is held within their bounds again.
    if (!unlimited && s->restrictWithinPanel == allWithinRange) {
        // Reached only when the flag has to flip, so the bounds aren't invalidated on each frame.
        s->restrictWithinPanel = !allWithinRange;
        s->InvalidateBounds();
    }
}

void UIWrapContent::LateUpdate() {
    WrapContent();
}

void UIWrapContent::Serialize(FieldArchive& ar) {
    ar.Field("itemSize", itemSize);
    ar.Field("cullContent", cullContent);
    ar.Field("minIndex", minIndex);
    ar.Field("maxIndex", maxIndex);
}
