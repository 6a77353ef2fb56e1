/*
 * Scrolls a panel's content by moving the object and its clip offset by opposite amounts. Press
 * starts a drag, Drag moves the content and builds momentum, and after the release LateUpdate lets
 * it glide and brings it back into view; the wheel feeds the same momentum, and a spring can move
 * the content to a set place. Every such move ends in MoveRelative. The content bounds are cached
 * in the panel's local space, so moving the object does not make them stale, but changed content
 * needs InvalidateBounds.
 */
#include "toolkit/UIScrollView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "toolkit/SpringMath.h"
#include "toolkit/UICamera.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UIWidget.h"

QD_REGISTER_COMPONENT(UIScrollView)

UIPanel* UIScrollView::panel() const {
    return GetComponent<UIPanel>();
}

bool UIScrollView::canMoveHorizontally() const {
    return movement == Movement::Horizontal || movement == Movement::Unrestricted ||
           (movement == Movement::Custom && customMovement.x != 0);
}
bool UIScrollView::canMoveVertically() const {
    return movement == Movement::Vertical || movement == Movement::Unrestricted ||
           (movement == Movement::Custom && customMovement.y != 0);
}

// Drops movement on locked axes, and z in every mode. In Custom mode the factors also scale the
// movement: with (1, 0.5) a step of (10, 10) becomes (10, 5).
glm::vec3 UIScrollView::Mask(glm::vec3 v) const {
    switch (movement) {
        case Movement::Horizontal:
            return {v.x, 0, 0};
        case Movement::Vertical:
            return {0, v.y, 0};
        case Movement::Unrestricted:
            return {v.x, v.y, 0};
        case Movement::Custom:
            return {v.x * customMovement.x, v.y * customMovement.y, 0};
    }
    return v;
}

// Measures the widgets once and then returns the stored box until InvalidateBounds is called. With
// no enabled widget below the panel, the box is a single point at the local origin.
void UIScrollView::GetBounds(glm::vec2& min, glm::vec2& max) {
    if (!_boundsValid) {
        _boundsValid = true;
        std::vector<UIWidget*> widgets;
        gameObject()->GetComponentsInChildren(widgets);
        const Transform& t = transform();
        bool any = false;
        for (UIWidget* w : widgets) {
            // A widget on the scroll view's own object is not content, so it must not widen the
            // bounds.
            if (w->gameObject() == gameObject() || !w->enabled()) continue;
            w->UpdateGeometry();  // a label sized by its text may not have been laid out yet
            glm::vec3 corners[4];
            w->GetWorldCorners(corners);
            for (const glm::vec3& c : corners) {
                const glm::vec2 p(t.InverseTransformPoint(c));
                // The first corner replaces the old box instead of being merged with it, so
                // earlier bounds do not leak in.
                _bmin = any ? glm::min(_bmin, p) : p;
                _bmax = any ? glm::max(_bmax, p) : p;
                any = true;
            }
        }
        if (!any) _bmin = _bmax = glm::vec2(0);
    }
    min = _bmin;
    max = _bmax;
}

// Returns true as soon as a correction is needed. Without `instant` the content has not moved yet
// at that point: LateUpdate carries out the spring.
bool UIScrollView::RestrictWithinBounds(bool instant, bool horizontal, bool vertical) {
    UIPanel* p = panel();
    if (!p) return false;
    glm::vec2 mn, mx;
    GetBounds(mn, mx);
    glm::vec2 offset = p->CalculateConstrainOffset(mn, mx);
    if (!horizontal || !canMoveHorizontally()) offset.x = 0;
    if (!vertical || !canMoveVertically()) offset.y = 0;
    if (glm::length(offset) < 0.001f) return false;
    if (instant) {
        MoveRelative({offset, 0});
        // Leftover momentum or wheel movement would push the content out again in the next
        // LateUpdate.
        _momentum = glm::vec3(0);
        _scroll = 0;
    } else {
        SpringBy({offset, 0}, 13.0f);
    }
    return true;
}

void UIScrollView::MoveRelative(const glm::vec3& relative) {
    transform().localPosition += relative;
    // At scale 1, moving the object up by 50 lowers the clip offset by 50, so the region stays
    // where it was in the parent's space.
    if (UIPanel* p = panel()) p->SetClipOffset(p->clipOffset() - glm::vec2(relative));
}

void UIScrollView::MoveAbsolute(const glm::vec3& absolute) {
    const Transform& t = transform();
    // Subtracting the transformed origin removes the translation and leaves a pure offset. With a
    // parent scale of 0.5 and an own scale of 2, a world step of 10 gives b - a = 10 and a
    // parent-space step of 20, which is 10 again in the world.
    const glm::vec3 a = t.InverseTransformPoint(glm::vec3(0)), b = t.InverseTransformPoint(absolute);
    // The panel moves with its content, so take the offset in the parent's space.
    const glm::vec3 local = (b - a) * t.localScale;
    MoveRelative(local);
}

void UIScrollView::SetDragAmount(float x, float y) {
    UIPanel* p = panel();
    if (!p) return;
    InvalidateBounds();
    glm::vec2 mn, mx;
    GetBounds(mn, mx);
    const glm::vec4 r = p->finalClipRegion();
    const glm::vec2 vmin(r.x - r.z * 0.5f, r.y - r.w * 0.5f), vmax(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
    glm::vec3 shift(0);
    if (canMoveHorizontally()) {
        // For a view from -150 to 150 and content 500 wide, x = 1 puts the left edge at -150 - 200
        // = -350, so the right edge meets 150. Content that fits has no overflow and stays at the
        // left for any x.
        const float left = vmin.x - x * std::max(0.0f, (mx.x - mn.x) - (vmax.x - vmin.x));
        shift.x = left - mn.x;
    }
    if (canMoveVertically()) {
        // The vertical amount runs downwards: y = 0 aligns the top edges, and a larger y raises
        // the content to show what lies lower.
        const float top = vmax.y + y * std::max(0.0f, (mx.y - mn.y) - (vmax.y - vmin.y));
        shift.y = top - mx.y;
    }
    MoveRelative(shift);
}

bool UIScrollView::HasContentBelow(float margin) {
    UIPanel* p = panel();
    if (!p) return false;
    glm::vec2 mn, mx;
    GetBounds(mn, mx);
    const glm::vec4 r = p->finalClipRegion();
    // Uses the cached bounds, so they must be invalidated after content changes. With the region's
    // bottom at -100 and a margin of 4, content has to reach below -104.
    return mn.y < r.y - r.w * 0.5f - margin;
}

bool UIScrollView::HasContentAbove(float margin) {
    UIPanel* p = panel();
    if (!p) return false;
    glm::vec2 mn, mx;
    GetBounds(mn, mx);
    const glm::vec4 r = p->finalClipRegion();
    return mx.y > r.y + r.w * 0.5f + margin;
}

void UIScrollView::ResetPosition() {
    // All three sources of motion are stopped first, or the next LateUpdate would carry the
    // content away from the start.
    _momentum = glm::vec3(0);
    _scroll = 0;
    _springing = false;
    SetDragAmount(0, 0);
}

// The target is taken from the current position, so a call during a spring does not add to the old
// target. `onFinished` runs only on arrival; a spring that is cancelled or replaced never calls
// its own.
void UIScrollView::SpringBy(const glm::vec3& relative, float strength, std::function<void()> onFinished) {
    _springTarget = transform().localPosition + relative;
    _springStrength = strength;
    _springDone = std::move(onFinished);
    _springing = true;
}

bool UIScrollView::ShouldMove() {
    if (!disableDragIfFits) return true;
    UIPanel* p = panel();
    if (!p) return true;
    glm::vec2 mn, mx;
    GetBounds(mn, mx);
    const glm::vec2 view = p->GetViewSize();
    // Only overflow along an axis that can move counts, and content exactly as large as the view
    // is taken to fit.
    return (canMoveHorizontally() && mx.x - mn.x > view.x) || (canMoveVertically() && mx.y - mn.y > view.y);
}

void UIScrollView::Press(bool pressed) {
    if (!isActiveAndEnabled()) return;
    if (pressed) {
        InvalidateBounds();  // the content may have changed since the last drag
        // Returning before _pressed is set makes the drags and the release that follow this press
        // do nothing.
        if (!ShouldMove()) return;
        _pressed = true;
        _dragStarted = false;
        _momentum = glm::vec3(0);
        _scroll = 0;
        _springing = false;
        InvalidateBounds();
    } else if (_pressed) {
        _pressed = false;
        // Only this effect lets a drag pull content past the edge, so only it needs a spring on
        // release. The others were held inside during Drag.
        if (restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring)
            RestrictWithinBounds(false, canMoveHorizontally(), canMoveVertically());
        if (_dragStarted && onDragFinished) onDragFinished();
        _dragStarted = false;
    }
}

void UIScrollView::Drag(glm::vec2 delta) {
    if (!_pressed || !isActiveAndEnabled()) return;
    // Dragging content decides clicks by distance, so buttons in a list do not fire after a drag.
    if (UICamera::TouchState* t = UICamera::currentTouch())
        t->clickNotification = UICamera::ClickNotification::BasedOnDelta;
    if (!_dragStarted) {
        _dragStarted = true;
        if (onDragStarted) onDragStarted();
    }
    const glm::vec3 offset = Mask({delta, 0});
    if (dragEffect != DragEffect::None) {
        // Together the two factors add a fraction of each step: with momentumAmount 35, a drag of
        // 10 adds 10 * 0.35 * 0.67, about 2.35.
        const glm::vec3 boosted = _momentum + offset * (momentumAmount * 0.01f);
        _momentum = _momentum + (boosted - _momentum) * 0.67f;
    }
    MoveAbsolute(offset);
    // Stops hard at the edge, and the instant restriction also clears the momentum just built up.
    if (restrictWithinPanel && dragEffect != DragEffect::MomentumAndSpring)
        RestrictWithinBounds(true, canMoveHorizontally(), canMoveVertically());
}

void UIScrollView::Scroll(float delta) {
    if (!isActiveAndEnabled() || scrollWheelFactor == 0) return;
    // The bounds are measured again only when a wheel movement starts from rest, not on each
    // further notch.
    if (_scroll == 0 && glm::length(_momentum) == 0) InvalidateBounds();
    if (!ShouldMove()) return;
    _springing = false;
    _scroll += delta * scrollWheelFactor;
}

// Runs on unscaled time, so a change of time scale does not affect it. The spring is stepped
// first, then the wheel feeds the momentum, and the momentum moves the content last.
void UIScrollView::LateUpdate() {
    const float dt = Time::unscaledDeltaTime();
    if (_springing || _scroll != 0 || _momentum != glm::vec3(0)) Time::KeepAwakeRealtime();
    if (_springing) {
        const glm::vec3 pos = transform().localPosition;
        glm::vec3 next = Spring::SpringLerp(pos, _springTarget, _springStrength, dt);
        // Half a unit away counts as arrival, and the exact target is then used so that no small
        // remainder is left.
        const bool arrived = glm::length(next - _springTarget) < 0.5f;
        if (arrived) next = _springTarget;
        MoveRelative(next - pos);
        if (arrived) {
            _springing = false;
            // The callback is taken out and the state cleared before the call, so that it can
            // start another SpringBy without having its new callback wiped.
            auto done = std::move(_springDone);
            _springDone = nullptr;
            if (done) done();
        }
    }
    if (_scroll != 0) {
        // The wheel feeds the momentum along the view's axis (up scrolls the content down).
        const glm::vec3 axis = canMoveVertically() ? glm::vec3(0, -1, 0) : glm::vec3(1, 0, 0);
        // This repeats each frame while _scroll decays: a value of 0.25 adds 2.5 in the first
        // frame and less in each later one.
        _momentum += Mask(axis * (_scroll * 10.0f));
        _scroll = Spring::SpringLerp(_scroll, 0.0f, 20.0f, dt);
        if (std::fabs(_scroll) < 0.0001f) _scroll = 0;
    }
    if (glm::length(_momentum) < 0.0001f) {
        _momentum = glm::vec3(0);
        return;
    }
    if (_pressed) {
        // While held, only Drag moves the content. The momentum still fades, so holding still
        // before letting go leaves little or no glide.
        Spring::SpringDampen(_momentum, 9.0f, dt);
        return;
    }
    const glm::vec3 offset = Spring::SpringDampen(_momentum, 9.0f, dt);
    MoveAbsolute(offset);
    if (restrictWithinPanel) {
        // Outside the view the content either snaps back or gets a spring, and the momentum is
        // cleared so that it does not work against that spring.
        if (RestrictWithinBounds(dragEffect == DragEffect::None, canMoveHorizontally(), canMoveVertically()))
            _momentum = glm::vec3(0);
    }
    if (glm::length(_momentum) < 0.0001f) {
        _momentum = glm::vec3(0);
        // Marks the end of the glide. When the restriction above has just started a spring, this
        // fires before the content has come to rest.
        if (onStoppedMoving) onStoppedMoving();
    }
}

void UIScrollView::Serialize(FieldArchive& ar) {
    ar.Enum("movement", movement);
    ar.Enum("dragEffect", dragEffect);
    ar.Field("restrictWithinPanel", restrictWithinPanel);
    ar.Field("disableDragIfFits", disableDragIfFits);
    ar.Field("momentumAmount", momentumAmount);
    ar.Field("scrollWheelFactor", scrollWheelFactor);
    ar.Field("customMovement", customMovement);
}
