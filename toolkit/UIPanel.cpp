/*
 * Works out a panel's clip rectangle and tests or moves content against it. The region is held in
 * the panel's local space as a centre and a size. PixelClip carries it through the transform into
 * design pixels, where IsVisible tests a point against this panel and its ancestors, while the
 * constrain methods compare it with content bounds given in local space. Nothing is cached, so a
 * changed region, transform or parent counts from the next call.
 */
#include "toolkit/UIPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "toolkit/SpringPosition.h"
#include "toolkit/UIDrawContext.h"

QD_REGISTER_COMPONENT(UIPanel)

glm::vec4 UIPanel::finalClipRegion() const {
    // ConstrainButDontClip passes this test and reports its own region although clips() is false,
    // so content can be held inside an area without being cut. With None, the base region and the
    // clip offset are both ignored.
    if (!clips() && _clipping != Clipping::ConstrainButDontClip)
        return {0, 0, float(DrawList::kWidth), float(DrawList::kHeight)};
    return {_baseClipRegion.x + _clipOffset.x, _baseClipRegion.y + _clipOffset.y, _baseClipRegion.z,
            _baseClipRegion.w};
}

glm::vec2 UIPanel::GetViewSize() const {
    const glm::vec4 r = finalClipRegion();
    return {r.z, r.w};
}

bool UIPanel::PixelClip(DrawClip& out) const {
    if (!clips()) return false;
    const glm::vec4 r = finalClipRegion();
    const Transform& t = gameObject()->transform();
    const glm::vec2 a =
        UIDrawContext::WorldToPixel(t.TransformPoint({r.x - r.z * 0.5f, r.y - r.w * 0.5f, 0}));
    const glm::vec2 b =
        UIDrawContext::WorldToPixel(t.TransformPoint({r.x + r.z * 0.5f, r.y + r.w * 0.5f, 0}));
    const glm::vec3 scale = t.lossyScale();
    out.enabled = true;
    // A negative scale swaps the two corners, so each axis is sorted to keep x0 <= x1 and y0 <=
    // y1.
    out.x0 = std::min(a.x, b.x);
    out.x1 = std::max(a.x, b.x);
    out.y0 = std::min(a.y, b.y);
    out.y1 = std::max(a.y, b.y);
    out.softX = std::max(0.0f, _clipSoftness.x * std::fabs(scale.x));
    out.softY = std::max(0.0f, _clipSoftness.y * std::fabs(scale.y));
    return true;
}

bool UIPanel::IsVisible(const glm::vec3& worldPoint) const {
    const glm::vec2 p = UIDrawContext::WorldToPixel(worldPoint);
    // A disabled or non-clipping panel is passed over, but the walk goes on to its parents. A
    // point exactly on an edge counts as inside.
    for (const UIPanel* panel = this; panel; panel = panel->parentPanel()) {
        DrawClip c;
        if (panel->enabled() && panel->PixelClip(c) && (p.x < c.x0 || p.x > c.x1 || p.y < c.y0 || p.y > c.y1))
            return false;
    }
    return true;
}

glm::vec2 UIPanel::CalculateConstrainOffset(glm::vec2 min, glm::vec2 max) const {
    const glm::vec4 r = finalClipRegion();
    const glm::vec2 half(r.z * 0.5f, r.w * 0.5f);
    const glm::vec2 vmin(r.x - half.x, r.y - half.y), vmax(r.x + half.x, r.y + half.y);
    glm::vec2 offset(0);
    // Each axis is solved alone. For a view from -150 to 150, content from -200 to 50 fits and
    // moves by 50; content from -100 to 300 is too large and moves by -50, which closes the gap on
    // the left.
    for (int i = 0; i < 2; ++i) {
        const float contentSize = max[i] - min[i], viewSize = vmax[i] - vmin[i];
        if (contentSize <= viewSize) {
            // Fits: keep it inside.
            if (min[i] < vmin[i])
                offset[i] = vmin[i] - min[i];
            else if (max[i] > vmax[i])
                offset[i] = vmax[i] - max[i];
        } else {
            // Larger than the view: do not leave a gap on either side.
            if (min[i] > vmin[i])
                offset[i] = vmin[i] - min[i];
            else if (max[i] < vmax[i])
                offset[i] = vmax[i] - max[i];
        }
    }
    return offset;
}

bool UIPanel::ConstrainTargetToBounds(Transform& target, glm::vec2 min, glm::vec2 max, bool immediate) {
    const glm::vec2 offset = CalculateConstrainOffset(min, max);
    if (std::fabs(offset.x) < 0.001f && std::fabs(offset.y) < 0.001f) return false;
    // The offset is measured in the panel's space but added to localPosition as it is, so the
    // target's parent must share the panel's scale and axes.
    const glm::vec3 to = target.localPosition + glm::vec3(offset, 0);
    if (immediate) {
        target.localPosition = to;
        if (SpringPosition* sp = target.gameObject()->GetComponent<SpringPosition>()) sp->SetEnabled(false);
    } else {
        SpringPosition::Begin(target.gameObject(), to, 13.0f)->ignoreTimeScale = true;
    }
    return true;
}

UIPanel* UIPanel::parentPanel() const {
    // The search starts at the parent object so that it cannot return this panel, which would make
    // the loop in IsVisible endless.
    GameObject* p = gameObject()->parent();
    return p ? p->GetComponentInParent<UIPanel>(true) : nullptr;
}

UIPanel* UIPanel::Find(GameObject* object) {
    return object ? object->GetComponentInParent<UIPanel>(true) : nullptr;
}

void UIPanel::Serialize(FieldArchive& ar) {
    ar.Field("_depth", _depth);
    ar.Field("_sortingOrder", _sortingOrder);
    ar.Field("_startingRenderQueue", _startingRenderQueue);
    ar.Field("_alpha", _alpha);
    ar.Enum("_clipping", _clipping);
    ar.Field("_baseClipRegion", _baseClipRegion);
    ar.Field("_clipSoftness", _clipSoftness);
    ar.Field("_clipOffset", _clipOffset);
}
