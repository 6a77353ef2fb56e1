/*
 * Prepares what centre-scaling lists work on: the scroll view above them and a fresh list of their
 * live children, fitted with the components they need.
 */
#include "widgets/CenterScaling.h"

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "toolkit/UICenterOnChild.h"
#include "toolkit/UICenterOnClick.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UIScrollView.h"

void CenterScaling::Awake() {
    _isCenterChild = GetComponent<UICenterOnChild>() != nullptr;
}

UIScrollView* CenterScaling::FindScrollView() {
    // A failed search leaves the handle null, so the next call tries again. It starts at the
    // parent, so a scroll view on this very object is not taken.
    if (!_scrollView.Get()) {
        GameObject* p = gameObject()->parent();
        _scrollView = Handle<UIScrollView>(p ? p->GetComponentInParent<UIScrollView>(true) : nullptr);
    }
    return _scrollView.Get();
}

void CenterScaling::CollectItems(bool withClick) {
    _items.clear();
    for (size_t i = 0; i < gameObject()->childCount(); ++i) {
        GameObject* child = gameObject()->GetChild(i);
        if (child->IsDestroyed()) continue;
        // Added only where missing, so collecting again does not stack up components.
        if (!child->GetComponent<UIPanel>()) child->AddComponent<UIPanel>();
        if (withClick && !child->GetComponent<UICenterOnClick>()) child->AddComponent<UICenterOnClick>();
        _items.emplace_back(child);
    }
}

void CenterScaling::Serialize(FieldArchive& ar) {
    ar.Field("_scaleIncreaseBy", _scaleIncreaseBy);
    ar.Field("_childsInvolved", _childsInvolved);
    ar.Field("_fixedSize", _fixedSize);
    ar.Field("_focusObject", _focusObject);
}
