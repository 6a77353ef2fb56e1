/*
 * Supplies the Animator side of a sequence: a state on layer 0 is checked, started from time 0 and
 * watched once a frame until its normalized time reaches 1.
 */
#include "framework/AnimatorSequence.h"

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "framework/Log.h"

QD_REGISTER_COMPONENT(AnimatorSequence)

AnimatorSequence* AnimatorSequence::Add(GameObject* target) {
    if (!target) return nullptr;
    if (auto* old = target->GetComponent<AnimatorSequence>()) GameObject::Destroy(old);
    return target->AddComponent<AnimatorSequence>();
}

void AnimatorSequence::Awake() {
    if (!_animator) _animator = GetComponent<Animator>();
}

bool AnimatorSequence::FindPlayer() {
    if (!_animator) _animator = GetComponent<Animator>();
    return static_cast<bool>(_animator);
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
        // Waits before the first look at the state, and fetches the animator again because it may
        // be gone after the wait; that sets _failed.
        co_await EndOfFrame{};
        animator = _animator.Get();
        if (!animator) {
            _failed = true;
            co_return;
        }
        if (animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f) co_return;
    }
}

// Ignores the name and asks about the state layer 0 is in now, so the answer fits the last clip
// only while that state is still current.
bool AnimatorSequence::ClipLoops(const std::string&) const {
    Animator* animator = _animator.Get();
    return animator && animator->GetCurrentAnimatorStateInfo(0).loop;
}
