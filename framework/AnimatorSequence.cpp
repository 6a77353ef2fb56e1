#include "framework/AnimatorSequence.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "framework/Log.h"

QD_REGISTER_COMPONENT(AnimatorSequence)

AnimatorSequence* AnimatorSequence::Add(GameObject* target) {
    if (!target) return nullptr;
    if (auto* old = target->GetComponent<AnimatorSequence>()) GameObject::Destroy(old);
    return target->AddComponent<AnimatorSequence>();
}

void AnimatorSequence::PlaySequence(const std::string& aniName) {
    PlaySequence(std::vector<std::string>{aniName}, 0.0f, nullptr);
}
void AnimatorSequence::PlaySequence(const std::vector<std::string>& aniNameList) {
    PlaySequence(aniNameList, 0.0f, nullptr);
}
void AnimatorSequence::PlaySequence(const std::string& aniName, AnimatorSequenceDelegate callback) {
    PlaySequence(std::vector<std::string>{aniName}, 0.0f, std::move(callback));
}
void AnimatorSequence::PlaySequence(const std::vector<std::string>& aniNameList,
                                    AnimatorSequenceDelegate callback) {
    PlaySequence(aniNameList, 0.0f, std::move(callback));
}
void AnimatorSequence::PlaySequence(const std::string& aniName, float delayTime) {
    PlaySequence(std::vector<std::string>{aniName}, delayTime, nullptr);
}
void AnimatorSequence::PlaySequence(const std::string& aniName, float delayTime,
                                    AnimatorSequenceDelegate callback) {
    PlaySequence(std::vector<std::string>{aniName}, delayTime, std::move(callback));
}
void AnimatorSequence::PlaySequence(const std::vector<std::string>& aniNameList, float delayTime) {
    PlaySequence(aniNameList, delayTime, nullptr);
}

void AnimatorSequence::PlaySequence(const std::vector<std::string>& aniNameList, float delayTime,
                                    AnimatorSequenceDelegate callback) {
    _animatorSequenceCallback = std::move(callback);
    _animationList = aniNameList;
    if (delayTime <= 0.0f) {
        _delayTime = 0.0f;
        Play();
        return;
    }
    _delayTime = delayTime;
    CancelInvoke(&AnimatorSequence::DelayElapsed);
    // A delayed call, not the frame update, so that the delay also runs out on an inactive object.
    Invoke(&AnimatorSequence::DelayElapsed, delayTime);
}

void AnimatorSequence::DelayElapsed() {
    _delayTime = 0.0f;
    Play();
}

void AnimatorSequence::Awake() {
    if (!_animator) _animator = GetComponent<Animator>();
}

void AnimatorSequence::Update() {
    if (_delayTime <= 0.0f) return;
    _delayTime = std::max(0.0f, _delayTime - Time::deltaTime());
    Time::KeepAwake(_delayTime);
}

void AnimatorSequence::Play() {
    if (IsDestroyed()) return;
    if (!_animator) _animator = GetComponent<Animator>();
    if (!_animator || _animationList.empty()) {
        DestroySelf();
        return;
    }
    if (!gameObject()->activeInHierarchy()) gameObject()->SetActive(true);
    if (!gameObject()->activeInHierarchy()) {
        Log::Warning("AnimatorSequence: " + gameObject()->Path() +
                     " stays inactive under an inactive parent");
        return;
    }
    _failed = false;
    StopAllRoutines();
    StartRoutine(PlayAll());
}

void AnimatorSequence::DestroySelf() {
    GameObject::Destroy(this);
}

Routine AnimatorSequence::WaitAnimation(std::string name) {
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

Routine AnimatorSequence::PlayAll() {
    const std::vector<std::string> list = _animationList;
    for (const std::string& name : list) {
        co_await WaitAnimation(name);
        if (_failed) co_return;
    }
    if (_animatorSequenceCallback) {
        AnimatorSequenceDelegate callback = std::move(_animatorSequenceCallback);
        _animatorSequenceCallback = nullptr;
        callback(gameObject());
        DestroySelf();
        co_return;
    }
    Animator* animator = _animator.Get();
    if (animator && animator->GetCurrentAnimatorStateInfo(0).loop)
        DestroySelf();
    else
        GameObject::Destroy(gameObject());
}
