#include "framework/PopupBase.h"

#include "engine/TypeRegistry.h"
#include "framework/AnimationSequence.h"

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
    AnimationSequence* sequence = gameObject()->AddComponent<AnimationSequence>();
    Handle<PopupBase> self(this);
    sequence->PlaySequence(PopupManager::AnimationName(openAnimation), [self](GameObject*) {
        if (PopupBase* p = self.Get()) p->OpenAnimationAnd(p->gameObject());
    });
}

void PopupBase::OpenAnimationAnd(GameObject* /*popup*/) { PopupOpenCall(); }
