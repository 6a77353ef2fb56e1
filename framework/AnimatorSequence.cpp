/*
 * Drives layer 0 of an Animator for the shared sequence routine, checking that a state exists
 * before playing it and then polling progress once a frame. A missing state or a vanished animator
 * sets _failed and ends the routine.
 */
#include "framework/AnimatorSequence.h"

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "framework/base/Log.h"

QD_REGISTER_COMPONENT(AnimatorSequence)

AnimatorSequence* AnimatorSequence::Add(GameObject* target) {
    return Renew<AnimatorSequence>(target);
}

void AnimatorSequence::Awake() {
    FindPlayer();
}

bool AnimatorSequence::FindPlayer() {
    return FindOnObject(_animator);
}

Routine AnimatorSequence::PlayClip(std::string name) {
    Animator* animator = _animator.Get();
    if (!animator || !animator->HasState(0, Animator::StringToHash(name))) {
        Log::Error("AnimatorSequence: " + gameObject()->Path() + " has no animator state \"" + name + "\"");
        _failed = true;
        co_return;
    }
    animator->Play(name, 0, 0.0f);
    for (;;) {
        co_await EndOfFrame{};
        animator = _animator.Get();
        if (!animator) {
            _failed = true;
            co_return;
        }
        if (animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f) co_return;
    }
}

// The name is ignored: the answer comes from whichever state layer 0 is in at the call, so ask
// while the last state is still current.
bool AnimatorSequence::ClipLoops(const std::string&) const {
    Animator* animator = _animator.Get();
    return animator && animator->GetCurrentAnimatorStateInfo(0).loop;
}
