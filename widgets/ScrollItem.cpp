/*
 * Turns touch and wheel input into movement of the target. OnPress measures and takes the starting
 * point, OnDrag moves the target and builds up `mMomentum`, and LateUpdate spends that momentum
 * once the finger is up; the wheel feeds the same momentum through `mScroll`. With a panel, Move
 * works from `mTargetPos`, an unrounded world position that must be brought back in step whenever
 * the target is placed by other means, as CancelMovement does. The bounds used by Constrain are in
 * panel space and have to be current before it is called.
 */
#include "widgets/ScrollItem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "toolkit/SpringMath.h"
#include "toolkit/SpringPosition.h"
#include "toolkit/UICamera.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UIScrollView.h"
#include "toolkit/UIWidget.h"
#include "widgets/PinchZoom.h"

QD_REGISTER_COMPONENT(ScrollItem)

namespace {
// With the default rounding mode, halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
float RoundEven(float v) {
    return std::nearbyint(v);
}
float Length(const glm::vec3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
}  // namespace

void ScrollItem::Awake() {
    if (!_pinchZoom.Get()) _pinchZoom = Handle<PinchZoom>(GetComponent<PinchZoom>());
}

bool ScrollItem::Scaling() const {
    const PinchZoom* p = _pinchZoom.Get();
    return p && p->IsScaling();
}

void ScrollItem::OnEnable() {
    // Converts the single factor to a per-axis step once: a scale of (1, 1, 0) and a factor of 2
    // give (2, 2, 0). Zeroing the factor keeps a later enable from overwriting `scrollMomentum`.
    if (scrollWheelFactor != 0.0f) {
        scrollMomentum = scale * scrollWheelFactor;
        scrollWheelFactor = 0.0f;
    }
    GameObject* t = target.Get();
    if (!contentRect.Get() && t) contentRect = Handle<UIWidget>(t->GetComponent<UIWidget>());
    mTargetPos = t ? t->transform().position() : glm::vec3(0.0f);
}

void ScrollItem::OnDisable() {
    // The next drag event counts as a first one again and so moves nothing.
    mStarted = false;
}

// The search starts at the target's parent, so a panel on the target itself is not taken. Without
// a panel there is nothing to restrict to, and the restriction is switched off for good, not just
// for this drag.
void ScrollItem::FindPanel() {
    GameObject* t = target.Get();
    GameObject* parent = t ? t->parent() : nullptr;
    UIPanel* panel = parent ? UIPanel::Find(parent) : nullptr;
    panelRegion = Handle<UIPanel>(panel);
    if (!panel) restrictWithinPanel = false;
}

// Encloses the content's world corners in a box in panel space. `contentRect`, when set, stands
// for the whole content; otherwise all widgets under the target are measured. Without a panel or
// target the old bounds remain.
void ScrollItem::UpdateBounds() {
    UIPanel* panel = panelRegion.Get();
    GameObject* t = target.Get();
    if (!panel || !t) return;
    const Transform& pt = panel->transform();
    glm::vec2 mn(1e30f), mx(-1e30f);
    auto enclose = [&](const UIWidget* w) {
        glm::vec3 corners[4];
        w->GetWorldCorners(corners);
        for (const glm::vec3& c : corners) {
            const glm::vec3 l = pt.InverseTransformPoint(c);
            mn = glm::min(mn, glm::vec2(l));
            mx = glm::max(mx, glm::vec2(l));
        }
    };
    if (UIWidget* rect = contentRect.Get()) {
        enclose(rect);
    } else {
        std::vector<UIWidget*> widgets;
        t->GetComponentsInChildren(widgets);
        for (UIWidget* w : widgets) enclose(w);
        // With no widgets the box shrinks to the target's own position, so the huge starting
        // values never reach the bounds.
        if (widgets.empty()) mn = mx = glm::vec2(pt.InverseTransformPoint(t->transform().position()));
    }
    mBoundsMin = mn;
    mBoundsMax = mx;
}

bool ScrollItem::Constrain(bool immediate) {
    UIPanel* panel = panelRegion.Get();
    GameObject* t = target.Get();
    if (!panel || !t) return false;
    return panel->ConstrainTargetToBounds(t->transform(), mBoundsMin, mBoundsMax, immediate);
}

void ScrollItem::OnPress(bool pressed) {
    if (Scaling()) {
        mStarted = false;
        mPressed = false;
        return;
    }
    const int id = UICamera::currentTouchID();
    const float ts = Time::timeScale();
    GameObject* t = target.Get();
    // A time scale just above zero blocks input, but exactly zero does not, so dragging still
    // works while the game is paused.
    if (id == -2 || id == -3 || (ts > 0.0f && ts < 0.01f) || !isActiveAndEnabled() || !t) return;
    if (pressed) {
        // While one touch holds the target, a further press is ignored; the release below must
        // carry the same touch id to end the drag.
        if (mPressed) return;
        mTouchID = id;
        mStarted = false;
        mPressed = true;
        CancelMovement();
        // The panel is found on every press, restricted or not: moves through
        // the panel build on the position taken here, so finding it only
        // after the release would throw the target back to where the drag began.
        if (!panelRegion.Get()) FindPanel();
        if (restrictWithinPanel) UpdateBounds();
        CancelSpring();
        // The drag plane is the panel's plane (z is constant in this world).
        mLastPos = UICamera::ScreenToWorld(UICamera::lastTouchPosition());
    } else if (id == mTouchID) {
        mPressed = false;
        if (restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring && panelRegion.Get()) {
            UpdateBounds();
            // If the panel had to pull the target back, the leftover glide is dropped so it does
            // not work against that correction.
            if (Constrain(false)) CancelMovement();
        }
    }
}

void ScrollItem::OnDrag(glm::vec2 /*delta*/) {
    GameObject* t = target.Get();
    if (!mPressed || UICamera::currentTouchID() != mTouchID || !isActiveAndEnabled() || !t) return;
    UICamera::TouchState* touch = UICamera::currentTouch();
    if (touch) touch->clickNotification = UICamera::ClickNotification::BasedOnDelta;
    if (!touch) return;
    const glm::vec3 hit = UICamera::ScreenToWorld(touch->pos);
    glm::vec3 offset = hit - mLastPos;
    mLastPos = hit;
    // The first drag event only marks the start: the distance covered before the drag was
    // recognised is discarded, so the target does not jump.
    if (!mStarted) {
        mStarted = true;
        offset = glm::vec3(0.0f);
    }
    if (offset.x != 0.0f || offset.y != 0.0f || offset.z != 0.0f) {
        // The scale applies along the target's own axes, so the offset is turned into its
        // rotation, scaled and turned back. The default scale of (1, 1, 0) removes movement along
        // the target's z.
        const glm::quat r = t->transform().rotation();
        offset = r * ((glm::inverse(r) * offset) * scale);
    }
    // Blending towards the raised momentum adds 0.67 of the new part: an offset of 10 with an
    // amount of 35 adds 10 * 0.35 * 0.67, about 2.35.
    if (dragEffect != DragEffect::None)
        mMomentum = glm::mix(mMomentum, mMomentum + offset * (momentumAmount * 0.01f), 0.67f);
    const glm::vec3 before = t->transform().localPosition;
    Move(offset);
    if (restrictWithinPanel && panelRegion.Get()) {
        // The bounds are shifted by the movement that really took place, after rounding, which
        // spares measuring every widget on each drag event.
        const glm::vec3 moved = t->transform().localPosition - before;
        mBoundsMin += glm::vec2(moved);
        mBoundsMax += glm::vec2(moved);
        // The spring effect lets the target be dragged past the edge and corrects it on release;
        // the other effects hold it inside during the drag.
        if (dragEffect != DragEffect::MomentumAndSpring && Constrain(true)) CancelMovement();
    }
}

void ScrollItem::Move(const glm::vec3& worldDelta) {
    if (Scaling()) return;
    GameObject* t = target.Get();
    if (!t) return;
    UIPanel* panel = panelRegion.Get();
    if (!panel) {
        t->transform().SetPosition(t->transform().position() + worldDelta);
        return;
    }
    // The sum is kept unrounded while the target is set on whole local units, so slow movement is
    // not lost: under an unscaled parent, two steps of 0.3 from 0 show 0 and then 1.
    mTargetPos += worldDelta;
    if (GameObject* parent = t->parent()) {
        glm::vec3 local = parent->transform().InverseTransformPoint(mTargetPos);
        local.x = RoundEven(local.x);
        local.y = RoundEven(local.y);
        local.z = t->transform().localPosition.z;
        t->transform().localPosition = local;
    } else {
        t->transform().localPosition = mTargetPos;
    }
    if (UIScrollView* sv = panel->GetComponent<UIScrollView>()) sv->UpdateScrollbars();
}

// Moves this component's own object, not the target, and shifts the panel's clip offset the
// opposite way: a relative x of 10 takes 10 off the offset's x. Does nothing until a panel is
// known.
void ScrollItem::MoveRelative(const glm::vec3& relative) {
    UIPanel* panel = panelRegion.Get();
    if (!panel) return;
    transform().localPosition += relative;
    panel->SetClipOffset(panel->clipOffset() - glm::vec2(relative));
    UpdateBounds();
}

void ScrollItem::OnScroll(float delta) {
    if (!isActiveAndEnabled()) return;
    // The minus is undone when LateUpdate subtracts `mScroll`: a step of 2 and a delta of 1 store
    // -0.1, which first adds 0.1 to the momentum.
    mScroll -= scrollMomentum * (delta * 0.05f);
}

void ScrollItem::CancelMovement() {
    if (GameObject* t = target.Get()) {
        glm::vec3& p = t->transform().localPosition;
        p = glm::vec3(std::round(p.x), std::round(p.y), std::round(p.z));
        // Read back after the rounding, so the next Move starts from where the target really is.
        mTargetPos = t->transform().position();
    }
    mMomentum = glm::vec3(0.0f);
    mScroll = glm::vec3(0.0f);
}

void ScrollItem::CancelSpring() {
    GameObject* t = target.Get();
    if (SpringPosition* sp = t ? t->GetComponent<SpringPosition>() : nullptr) sp->SetEnabled(false);
}

void ScrollItem::LateUpdate() {
    GameObject* t = target.Get();
    if (!t) return;
    // Unscaled time lets the glide run on while the time scale is zero.
    const float dt = Time::unscaledDeltaTime();
    if (Length(mMomentum) >= 0.0001f || Length(mScroll) >= 0.0001f) Time::KeepAwakeRealtime();
    mMomentum -= mScroll;
    mScroll = Spring::SpringLerp(mScroll, glm::vec3(0.0f), 20.0f, dt);
    if (Length(mMomentum) < 0.0001f) return;
    // During a press OnDrag does the moving; here the momentum only fades, so a finger held still
    // before lifting leaves little glide.
    if (mPressed) {
        Spring::SpringDampen(mMomentum, 9.0f, dt);
        return;
    }
    if (!panelRegion.Get()) FindPanel();
    const glm::vec3 offset = Spring::SpringDampen(mMomentum, 9.0f, dt);
    Move(offset);
    if (restrictWithinPanel && panelRegion.Get()) {
        UpdateBounds();
        // Without a drag effect the correction is immediate. When nothing needed correcting, a
        // spring still running is switched off so it does not fight the glide.
        if (Constrain(dragEffect == DragEffect::None))
            CancelMovement();
        else
            CancelSpring();
    }
    Spring::SpringDampen(mMomentum, 9.0f, dt);
    if (Length(mMomentum) < 0.0001f) CancelMovement();
}

void ScrollItem::Serialize(FieldArchive& ar) {
    ar.Field("target", target);
    ar.Field("panelRegion", panelRegion);
    ar.Field("scrollMomentum", scrollMomentum);
    ar.Field("restrictWithinPanel", restrictWithinPanel);
    ar.Field("contentRect", contentRect);
    ar.Enum("dragEffect", dragEffect);
    ar.Field("momentumAmount", momentumAmount);
    // `scale` is stored under the key "dragMovement"; changing the key would lose the values in
    // existing data.
    ar.Field("dragMovement", scale);
    ar.Field("scrollWheelFactor", scrollWheelFactor);
}
