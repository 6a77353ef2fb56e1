/*
 * Runs a countdown as long as the clip and then ends the effect. Play sets up or reuses the
 * component on the target, Update counts down, and End either calls back or destroys the object.
 */
#include "game/EffectPlay.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"

EffectPlay* EffectPlay::Play(GameObject* target, const std::string& clip, EndDelegate onEnd) {
    if (!target) return nullptr;
    // Starting again on the same object reuses its player: the time restarts and an earlier
    // callback is dropped without being called.
    EffectPlay* play = target->GetComponent<EffectPlay>();
    if (!play) play = target->AddComponent<EffectPlay>();
    play->_onEnd = std::move(onEnd);
    // Zero stays in place when no clip starts, so the next Update ends the effect.
    play->_time = 0.0f;
    Animation* anim = target->GetComponentInChildren<Animation>(true);
    if (anim && anim->Play(clip)) {
        if (const AnimationState* state = anim->GetState(clip)) play->_time = state->length();
    }
    return play;
}

void EffectPlay::Update() {
    _time -= Time::deltaTime();
    Time::KeepAwake(std::max(0.0f, _time));
    if (_time <= 0.0f) End();
}

void EffectPlay::End() {
    GameObject* obj = gameObject();
    // The callback is moved out of the member first, so it does not depend on this component while
    // it runs.
    EndDelegate onEnd = std::move(_onEnd);
    _onEnd = nullptr;
    if (onEnd) {
        GameObject::Destroy(this);
        onEnd(obj);
    } else {
        GameObject::Destroy(obj);
    }
}
