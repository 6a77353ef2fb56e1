/*
 * Drives a scroll view by offsets measured in its panel's local space. The view is looked up from
 * this object's parent upwards on first need, and that lookup also chains a handler onto the
 * view's drag-finished callback. From there control runs to the nearest-child search and on to the
 * spring. Both callbacks handed to the view hold a handle to this component, so they do nothing
 * once it is gone.
 */
#include "toolkit/UICenterOnChild.h"

#include <limits>

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UIScrollView.h"

QD_REGISTER_COMPONENT(UICenterOnChild)

UIScrollView* UICenterOnChild::FindScrollView() {
    if (!_scrollView) {
        GameObject* p = gameObject()->parent();
        _scrollView = p ? p->GetComponentInParent<UIScrollView>(true) : nullptr;
        if (UIScrollView* s = _scrollView.Get()) {
            // The handler already there is kept and run first, so several users of one view can
            // hear the end of a drag.
            auto previous = s->onDragFinished;
            Handle<UICenterOnChild> self(this);
            s->onDragFinished = [self, previous] {
                if (previous) previous();
                if (UICenterOnChild* c = self.Get(); c && c->isActiveAndEnabled()) c->Recenter();
            };
        }
    }
    return _scrollView.Get();
}

void UICenterOnChild::Start() {
    FindScrollView();
}

void UICenterOnChild::Recenter() {
    UIScrollView* s = FindScrollView();
    UIPanel* panel = s ? s->panel() : nullptr;
    if (!panel) return;
    const glm::vec4 r = panel->finalClipRegion();
    const glm::vec3 centre = panel->transform().TransformPoint({r.x, r.y, 0});
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < gameObject()->childCount(); ++i) {
        GameObject* c = gameObject()->GetChild(i);
        if (!c->activeSelf() || c->IsDestroyed()) continue;
        const float d = glm::length(c->transform().position() - centre);
        // Strictly nearer wins, so on a tie the earlier child is kept.
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    if (best) CenterOn(best);
}

void UICenterOnChild::CenterOn(GameObject* target) {
    UIScrollView* s = FindScrollView();
    UIPanel* panel = s ? s->panel() : nullptr;
    if (!panel || !target) return;
    const glm::vec4 r = panel->finalClipRegion();
    const Transform& pt = panel->transform();
    const glm::vec3 targetLocal = pt.InverseTransformPoint(target->transform().position());
    // With the clip centre at x 0 and the target at x 120 in panel space, the content has to move
    // by -120.
    glm::vec3 offset = glm::vec3(r.x, r.y, 0) - targetLocal;
    if (!s->canMoveHorizontally()) offset.x = 0;
    if (!s->canMoveVertically()) offset.y = 0;
    offset.z = 0;
    s->SetCurrentMomentum(glm::vec3(0));
    s->CancelSpring();
    _centered = target;
    if (onCenter) onCenter(target);
    Handle<UICenterOnChild> self(this);
    s->SpringBy(offset, springStrength, [self] {
        if (UICenterOnChild* c = self.Get(); c && c->onFinished) c->onFinished();
    });
}

void UICenterOnChild::Serialize(FieldArchive& ar) {
    ar.Field("springStrength", springStrength);
}
