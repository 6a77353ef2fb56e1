/*
 * Wraps a one-clip AnimationSequence so that a missing clip still leads to the callback.
 */
#include "framework/ClipSequence.h"

#include "engine/GameObject.h"
#include "engine/anim/Animation.h"
#include "framework/AnimationSequence.h"

bool ClipSequence::HasClip(GameObject* target, const std::string& clipName) {
    Animation* animation = target ? target->GetComponent<Animation>() : nullptr;
    return animation && animation->GetState(clipName);
}

void ClipSequence::Play(GameObject* target, const std::string& clipName, std::function<void()> done) {
    // A null target returns without calling `done`; only an existing object that lacks the clip
    // gets the immediate call.
    if (!target) return;
    if (!HasClip(target, clipName)) {
        if (done) done();
        return;
    }
    AnimationSequence::Add(target)->PlaySequence(clipName, [done = std::move(done)](GameObject*) {
        if (done) done();
    });
}
