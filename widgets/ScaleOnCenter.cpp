/*
 * Turns each item's distance from the view centre into a closeness g, and g into size, lift and
 * panel depth. UpdateList has to run first: it measures the grid, gathers the items and sets
 * `_isUpdate`, without which Update does nothing. Update then works in two passes, because the
 * depths need the largest key of the whole first pass. Growth and ApplyGrowth are static and keep
 * no state, so other scaling components can share them.
 */
#include "widgets/ScaleOnCenter.h"

#include <cmath>

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "framework/base/Util.h"
#include "toolkit/UICenterOnClick.h"
#include "toolkit/UIGrid.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UIScrollView.h"

QD_REGISTER_COMPONENT(ScaleOnCenter)

void ScaleOnCenter::UpdateScaleOnCenter(GameObject* target, bool firstFocus) {
    if (!target) return;
    if (ScaleOnCenter* s = target->GetComponent<ScaleOnCenter>()) s->UpdateList(firstFocus);
}

// Falls linearly and goes negative past `maxOffset`: with 200, an offset of 50 gives 0.75 and one
// of 300 gives -0.5. A zero `maxOffset` gives 0 instead of a division by zero.
float ScaleOnCenter::Growth(float offset, float maxOffset) {
    return maxOffset != 0.0f ? 1.0f - std::fabs(offset) / maxOffset : 0.0f;
}

int ScaleOnCenter::DepthKey(int panelDepth, float g, bool rollingMode) {
    // nearbyint rounds a half to the even neighbour.
    return rollingMode ? panelDepth + static_cast<int>(std::nearbyint(std::fabs(g) - 0.1f)) : panelDepth + 1;
}

void ScaleOnCenter::UpdateList(bool firstFocus) {
    // Keeps Update idle if the setup stops early.
    _isUpdate = false;
    UIScrollView* scroll = FindScrollView();
    UIGrid* grid = GetComponent<UIGrid>();
    if (!scroll || !grid) {
        GameObject::Destroy(this);
        return;
    }
    _scrollViewIsHorizontal = grid->isHorizontal();
    // The distance at which growth ends: cells 200 wide and 2 children involved give 400.
    _maxOffset = (_scrollViewIsHorizontal ? grid->cellWidth : grid->cellHeight) * float(_childsInvolved);
    CollectItems(false);
    _offsetSize = 1.0f;
    if (!_items.empty()) {
        const glm::vec3 first = _items.front().Get()->transform().localPosition;
        if (_scrollViewIsHorizontal) {
            // With `_fixedSize` 100 and an increase of 0.4 the full lift is 20. The first item's
            // cross-axis position becomes the resting line of all items, so it must be at rest
            // here.
            _offsetSize = _fixedSize * _scaleIncreaseBy.y * 0.5f;
            _offsetPos = first.y;
        } else {
            _offsetSize = _fixedSize * _scaleIncreaseBy.x * 0.5f;
            _offsetPos = first.x;
        }
    }
    if (firstFocus) {
        GameObject* content = scroll->gameObject()->GetChild(0);
        GameObject* focus = content ? content->GetChild(0) : nullptr;
        if (focus) {
            if (_isCenterChild) {
                _firstFocus = Handle<GameObject>(focus);
                Invoke(&ScaleOnCenter::ClickFirstFocus, 0.1f);
            } else {
                Util::MoveScrollView(scroll, focus);
            }
        }
    }
    _isUpdate = true;
}

void ScaleOnCenter::ApplyGrowth(Transform& t, float g, const glm::vec3& scaleIncreaseBy, bool horizontal,
                                float offsetPos, float offsetSize) {
    float& across = horizontal ? t.localPosition.y : t.localPosition.x;
    if (g > 0.0f) {
        t.localScale = glm::vec3(1.0f) + g * scaleIncreaseBy;
        across = offsetPos + g * offsetSize;
    } else {
        // Items out of range are reset too, or they would keep the growth of their last frame in
        // range.
        t.localScale = glm::vec3(1.0f);
        across = offsetPos;
    }
}

void ScaleOnCenter::ClickFirstFocus() {
    GameObject* focus = _firstFocus.Get();
    if (!focus) return;
    UICenterOnClick* click = focus->GetComponent<UICenterOnClick>();
    if (!click) click = focus->AddComponent<UICenterOnClick>();
    click->OnClick();
}

void ScaleOnCenter::Update() {
    UIScrollView* scroll = _scrollView.Get();
    UIPanel* panel = scroll ? scroll->panel() : nullptr;
    if (!panel || !_isUpdate || _items.empty()) return;
    const glm::vec3 P = panel->transform().localPosition;
    const int D = panel->depth();
    // An item at twice `_maxOffset` or farther has g <= -1 and can't become the best one.
    float best = -1.0f;
    int max = -1;
    Handle<UIPanel> bestPanel;
    GameObject* bestFirst = nullptr;
    _depthList.clear();
    _panelList.clear();
    for (const Handle<GameObject>& h : _items) {
        GameObject* item = h.Get();
        if (!item || item->childCount() == 0) continue;
        Transform& t = item->transform();
        // The panel's own position cancels the item's at the centre: -300 + 300 = 0.
        const float p = _scrollViewIsHorizontal ? P.x + t.localPosition.x : P.y + t.localPosition.y;
        const float g = Growth(p, _maxOffset);
        UIPanel* itemPanel = item->GetComponent<UIPanel>();
        GameObject* first = item->GetChild(0);
        if (g > best) {
            best = g;
            bestPanel = Handle<UIPanel>(itemPanel);
            bestFirst = first;
        }
        const int k = DepthKey(D, g, _isRollingMode);
        if (k > max) max = k;
        // Both lists are filled together, so one index means the same item in each; skipped items
        // are in neither.
        _depthList.push_back(k);
        _panelList.emplace_back(itemPanel);
        if (_isCenterChild && !first->GetComponent<UICenterOnClick>()) first->AddComponent<UICenterOnClick>();
        if (!_focusObject.empty())
            if (GameObject* f = first->Find(_focusObject)) f->SetActive(false);
        ApplyGrowth(t, g, _scaleIncreaseBy, _scrollViewIsHorizontal, _offsetPos, _offsetSize);
    }
    // Keys are at least D, so no depth here exceeds max, and max + 1 puts the best item above the
    // rest. With D = 5 and max = 6, key 6 gives depth 5, key 5 gives 6, and the best item then
    // gets 7.
    for (size_t i = 0; i < _panelList.size(); ++i)
        if (UIPanel* p = _panelList[i].Get()) p->SetDepth(D + max - _depthList[i]);
    if (UIPanel* p = bestPanel.Get()) p->SetDepth(max + 1);
    if (bestFirst && !_focusObject.empty())
        if (GameObject* f = bestFirst->Find(_focusObject)) f->SetActive(true);
}

void ScaleOnCenter::Serialize(FieldArchive& ar) {
    CenterScaling::Serialize(ar);
    ar.Field("_isRollingMode", _isRollingMode);
}
