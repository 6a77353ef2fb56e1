/*
 * Runs the carousel as a loop of delayed calls. StartAnim queues Roll, Roll starts a position
 * tween, and the tween's end calls OnFinished, which reorders the children and queues the next
 * Roll while _isLoop is set. Start must fetch the grid first, since both StartAnim and OnFinished
 * lay it out.
 */
#include "framework/CycleAnimation.h"

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "toolkit/Tweens.h"

QD_REGISTER_COMPONENT(CycleAnimation)

void CycleAnimation::Start() {
    _grid = Handle<UIGrid>(GetComponent<UIGrid>());
    StartAnim();
}

void CycleAnimation::StartAnim() {
    // With fewer than two children there is nothing to rotate, so the loop flag is cleared
    // instead.
    if (gameObject()->childCount() > 1) {
        if (UITweener* tween = _twenner.Get()) tween->SetEnabled(true);
        if (UIGrid* grid = _grid.Get()) grid->Reposition();
        _isLoop = true;
        // The IsInvoking test keeps repeated StartAnim calls from queueing a second Roll beside a
        // waiting one.
        if (!IsInvoking(&CycleAnimation::Roll)) Invoke(&CycleAnimation::Roll, _delay);
    } else {
        _isLoop = false;
    }
}

void CycleAnimation::StopAnim() {
    if (UITweener* tween = _twenner.Get()) tween->SetEnabled(false);
    // With the flag cleared, a slide that still finishes queues no further Roll.
    _isLoop = false;
    CancelInvoke(&CycleAnimation::Roll);
}

void CycleAnimation::Roll() {
    if (gameObject()->childCount() < 2) return;
    const glm::vec3 at = transform().localPosition;
    TweenPosition* slide = TweenPosition::Begin(gameObject(), kSlideTime, glm::vec3(kSlideX, at.y, at.z));
    // The handle lets the tween's callback do nothing if this component is gone by then.
    Handle<CycleAnimation> self(this);
    slide->SetOnFinished([self] {
        if (CycleAnimation* c = self.Get()) c->OnFinished();
    });
}

void CycleAnimation::OnFinished() {
    if (GameObject* first = gameObject()->GetChild(0)) first->SetAsLastSibling();
    if (UIGrid* grid = _grid.Get()) grid->Reposition();
    // The children have just moved up one place, so returning x from -286 to 0 shows the same
    // picture without a visible jump.
    transform().localPosition.x = 0.0f;
    if (_isLoop) Invoke(&CycleAnimation::Roll, _delay);
}

void CycleAnimation::Serialize(FieldArchive& ar) {
    ar.Field("_twenner", _twenner);
    ar.Field("_isLoop", _isLoop);
}
