/*
 * Runs a popup's opening: it waits off screen until the end of the frame, moves to the centre and
 * plays its clip, whose completion sets _opened and calls PopupOpenCall. Taps are refused until
 * then.
 */
#include "framework/PopupBase.h"

#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "framework/ClipSequence.h"

QD_REGISTER_COMPONENT(IsEffectPopup)

void PopupBase::Message(GameObject* /*btn*/) {
    if (PopupManager* manager = PopupManager::Find())
        manager->Close(gameObject(), PopupManager::PopupAnimation::Close);
}

void PopupBase::OpenAnimation(PopupManager::PopupAnimation openAnimation) {
    transform().localPosition = glm::vec3(0.0f, kOffscreenY, 0.0f);
    StartRoutine(Open(openAnimation));
}

Routine PopupBase::Open(PopupManager::PopupAnimation openAnimation) {
    co_await EndOfFrame{};
    transform().localPosition = glm::vec3(0.0f);
    // The popup may be destroyed while the clip plays; the handle then yields null and the
    // callback does nothing.
    Handle<PopupBase> self(this);
    ClipSequence::Play(gameObject(), PopupManager::AnimationName(openAnimation), [self] {
        if (PopupBase* p = self.Get()) p->OpenAnimationAnd(p->gameObject());
    });
}

bool PopupBase::AcceptsTaps() const {
    return _opened && Time::frameCount() > _shownFrame;
}

void PopupBase::OpenAnimationAnd(GameObject* /*popup*/) {
    _opened = true;
    PopupOpenCall();
}
