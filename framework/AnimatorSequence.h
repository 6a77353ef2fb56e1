// AnimationSequence for the state-machine Animator: plays the named states of
// layer 0 one after another, each from its beginning, then calls back or
// cleans up (a looping last state removes only this component, any other
// destroys the object).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/anim/Animator.h"

class AnimatorSequence : public Component {
    QD_COMPONENT(AnimatorSequence)
  public:
    using AnimatorSequenceDelegate = std::function<void(GameObject*)>;

    static AnimatorSequence* Add(GameObject* target);

    void PlaySequence(const std::string& aniName);
    void PlaySequence(const std::vector<std::string>& aniNameList);
    void PlaySequence(const std::string& aniName, AnimatorSequenceDelegate callback);
    void PlaySequence(const std::vector<std::string>& aniNameList, AnimatorSequenceDelegate callback);
    void PlaySequence(const std::string& aniName, float delayTime);
    void PlaySequence(const std::string& aniName, float delayTime, AnimatorSequenceDelegate callback);
    void PlaySequence(const std::vector<std::string>& aniNameList, float delayTime);
    void PlaySequence(const std::vector<std::string>& aniNameList, float delayTime,
                      AnimatorSequenceDelegate callback);

    void Play();
    void DestroySelf();

    void Awake() override;
    void Update() override;

    AnimatorSequenceDelegate _animatorSequenceCallback;
    Handle<Animator> _animator;
    std::vector<std::string> _animationList;
    float _delayTime = 0.0f;

  private:
    void DelayElapsed();
    Routine PlayAll();
    Routine WaitAnimation(std::string name);

    bool _failed = false;
};
