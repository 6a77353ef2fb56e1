/*
 * Drives an Animation component for the shared sequence routine: it finds the player, runs one
 * clip to its end and tells whether a clip loops. The player is held by Handle and fetched anew
 * after each wait, since it may go away between frames.
 */
#include "framework/AnimationSequence.h"

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "framework/base/Log.h"

QD_REGISTER_COMPONENT(AnimationSequence)

AnimationSequence* AnimationSequence::Add(GameObject* target) {
    return Renew<AnimationSequence>(target);
}

void AnimationSequence::Awake() {
    FindPlayer();
}

bool AnimationSequence::FindPlayer() {
    return FindOnObject(_animation);
}

Routine AnimationSequence::PlayClip(std::string name) {
    if (Animation* animation = _animation.Get(); animation && animation->GetState(name))
        animation->Play(name);
    for (;;) {
        co_await EndOfFrame{};
        Animation* animation = _animation.Get();
        AnimationState* state = animation ? animation->GetState(name) : nullptr;
        if (!state) {
            Log::Error("AnimationSequence: " + gameObject()->Path() + " has no animation clip \"" + name +
                       "\"");
            _failed = true;
            co_return;
        }
        // A state that was disabled before reaching 1.0 also ends the wait; otherwise a stopped
        // clip would keep this loop running for good.
        if (state->normalizedTime() >= 1.0f || !state->enabled) co_return;
    }
}

bool AnimationSequence::ClipLoops(const std::string& name) const {
    Animation* animation = _animation.Get();
    const AnimationState* last = animation ? animation->GetState(name) : nullptr;
    // A missing player or clip counts as Once, so it reads as not looping.
    const WrapMode mode = last ? animation->ModeOf(*last) : WrapMode::Once;
    return mode == WrapMode::Loop || mode == WrapMode::PingPong;
}
