#include "framework/AnimationSequence.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "framework/Log.h"

QD_REGISTER_COMPONENT(AnimationSequence)

AnimationSequence* AnimationSequence::Add(GameObject* target) {
    if (!target) return nullptr;
    if (auto* old = target->GetComponent<AnimationSequence>()) GameObject::Destroy(old);
    return target->AddComponent<AnimationSequence>();
}

void AnimationSequence::PlaySequence(const std::string& aniName) {
    PlaySequence(std::vector<std::string>{aniName}, 0.0f, nullptr);
}
void AnimationSequence::PlaySequence(const std::vector<std::string>& aniNameList) {
    PlaySequence(aniNameList, 0.0f, nullptr);
}
void AnimationSequence::PlaySequence(const std::string& aniName, AnimationSequenceDelegate callback) {
    PlaySequence(std::vector<std::string>{aniName}, 0.0f, std::move(callback));
}
void AnimationSequence::PlaySequence(const std::vector<std::string>& aniNameList,
                                     AnimationSequenceDelegate callback) {
    PlaySequence(aniNameList, 0.0f, std::move(callback));
}
void AnimationSequence::PlaySequence(const std::string& aniName, float delayTime) {
    PlaySequence(std::vector<std::string>{aniName}, delayTime, nullptr);
}
void AnimationSequence::PlaySequence(const std::string& aniName, float delayTime,
                                     AnimationSequenceDelegate callback) {
    PlaySequence(std::vector<std::string>{aniName}, delayTime, std::move(callback));
}
void AnimationSequence::PlaySequence(const std::vector<std::string>& aniNameList, float delayTime) {
    PlaySequence(aniNameList, delayTime, nullptr);
}

void AnimationSequence::PlaySequence(const std::vector<std::string>& aniNameList, float delayTime,
                                     AnimationSequenceDelegate callback) {
    _animationSequenceCallback = std::move(callback);
    _animationList = aniNameList;
    if (delayTime <= 0.0f) {
        _delayTime = 0.0f;
        Play();
        return;
    }
    _delayTime = delayTime;
    CancelInvoke(&AnimationSequence::DelayElapsed);
    // A delayed call, not the frame update, so that the delay also runs out on an inactive object.
    Invoke(&AnimationSequence::DelayElapsed, delayTime);
}

void AnimationSequence::DelayElapsed() {
    _delayTime = 0.0f;
    Play();
}

void AnimationSequence::Awake() {
    if (!_animation) _animation = GetComponent<Animation>();
}

void AnimationSequence::Update() {
    if (_delayTime <= 0.0f) return;
    _delayTime = std::max(0.0f, _delayTime - Time::deltaTime());
    Time::KeepAwake(_delayTime);
}

void AnimationSequence::Play() {
    if (IsDestroyed()) return;
    if (!_animation) _animation = GetComponent<Animation>();
    if (!_animation || _animationList.empty()) {
        DestroySelf();
        return;
    }
    if (!gameObject()->activeInHierarchy()) gameObject()->SetActive(true);
    if (!gameObject()->activeInHierarchy()) {
        Log::Warning("AnimationSequence: " + gameObject()->Path() +
                     " stays inactive under an inactive parent");
        return;
    }
    _failed = false;
    StopAllRoutines();
    StartRoutine(PlayAll());
}

void AnimationSequence::DestroySelf() {
    GameObject::Destroy(this);
}

Routine AnimationSequence::WaitAnimation(std::string name) {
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
        if (state->normalizedTime() >= 1.0f || !state->enabled) co_return;
    }
}

Routine AnimationSequence::PlayAll() {
    const std::vector<std::string> list = _animationList;
    for (const std::string& name : list) {
        co_await WaitAnimation(name);
        if (_failed) co_return;
    }
    if (_animationSequenceCallback) {
        AnimationSequenceDelegate callback = std::move(_animationSequenceCallback);
        _animationSequenceCallback = nullptr;
        callback(gameObject());
        DestroySelf();
        co_return;
    }
    Animation* animation = _animation.Get();
    const AnimationState* last = animation ? animation->GetState(list.back()) : nullptr;
    const WrapMode mode = last ? animation->ModeOf(*last) : WrapMode::Once;
    if (mode == WrapMode::Loop || mode == WrapMode::PingPong)
        DestroySelf();
    else
        GameObject::Destroy(gameObject());
}
