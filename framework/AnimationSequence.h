// Plays named clips of the object's Animation one after another, optionally
// after a delay, then calls back or cleans up: with a callback, the callback
// gets the object and the sequence removes itself; without one, a sequence
// whose last clip loops (or ping-pongs) removes only itself, any other
// destroys the whole object, so an instantiated effect cleans itself up.
//
//   AnimationSequence::Add(fx)->PlaySequence("Combo_Show");
//   AnimationSequence::Add(popup)->PlaySequence("Close", [this](GameObject*) { CloseAnimationEnd(); });
//
// The delay is counted in scaled time also while the object is inactive;
// when it runs out the object is made active and the clips play.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/anim/Animation.h"

class AnimationSequence : public Component {
    QD_COMPONENT(AnimationSequence)
  public:
    using AnimationSequenceDelegate = std::function<void(GameObject*)>;

    // Removes a sequence already on `target` and adds a fresh one.
    static AnimationSequence* Add(GameObject* target);

    void PlaySequence(const std::string& aniName);
    void PlaySequence(const std::vector<std::string>& aniNameList);
    void PlaySequence(const std::string& aniName, AnimationSequenceDelegate callback);
    void PlaySequence(const std::vector<std::string>& aniNameList, AnimationSequenceDelegate callback);
    void PlaySequence(const std::string& aniName, float delayTime);
    void PlaySequence(const std::string& aniName, float delayTime, AnimationSequenceDelegate callback);
    void PlaySequence(const std::vector<std::string>& aniNameList, float delayTime);
    void PlaySequence(const std::vector<std::string>& aniNameList, float delayTime,
                      AnimationSequenceDelegate callback);

    void Play();
    void DestroySelf();

    void Awake() override;
    void Update() override;

    AnimationSequenceDelegate _animationSequenceCallback;
    Handle<Animation> _animation;
    std::vector<std::string> _animationList;
    float _delayTime = 0.0f;  // remaining delay; 0 = none

  private:
    void DelayElapsed();
    Routine PlayAll();
    Routine WaitAnimation(std::string name);

    bool _failed = false;
};
