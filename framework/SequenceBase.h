// What AnimationSequence and AnimatorSequence share: a list of clip names
// played one after another, optionally after a delay, then a callback or the
// clean-up. With a callback, the callback gets the object and the sequence
// removes itself; without one, a sequence whose last clip loops removes only
// itself, any other destroys the whole object, so an instantiated effect
// cleans itself up. The delay is counted in scaled time also while the object
// is inactive; when it runs out the object is made active and the clips play.
//
// A derived sequence says how to find its player, play one clip to its end
// and tell whether a clip loops.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

class SequenceBase : public Component {
  public:
    using SequenceDelegate = std::function<void(GameObject*)>;

    void PlaySequence(const std::string& aniName);
    void PlaySequence(const std::vector<std::string>& aniNameList);
    void PlaySequence(const std::string& aniName, SequenceDelegate callback);
    void PlaySequence(const std::vector<std::string>& aniNameList, SequenceDelegate callback);
    void PlaySequence(const std::string& aniName, float delayTime);
    void PlaySequence(const std::string& aniName, float delayTime, SequenceDelegate callback);
    void PlaySequence(const std::vector<std::string>& aniNameList, float delayTime);
    void PlaySequence(const std::vector<std::string>& aniNameList, float delayTime,
                      SequenceDelegate callback);

    void Play();
    void DestroySelf();
    void Update() override;

    std::vector<std::string> _animationList;
    float _delayTime = 0.0f;  // remaining delay; 0 = none

  protected:
    // Removes a sequence of kind S already on `target` and adds a fresh one.
    template <class S>
    static S* Renew(GameObject* target) {
        if (!target) return nullptr;
        if (auto* old = target->GetComponent<S>()) GameObject::Destroy(old);
        return target->AddComponent<S>();
    }
    // Fills `player` from this object when it is empty; false without one.
    template <class P>
    bool FindOnObject(Handle<P>& player) {
        if (!player) player = GetComponent<P>();
        return static_cast<bool>(player);
    }

    // Looks up the player component when it is not known yet; false without one.
    virtual bool FindPlayer() = 0;
    // Plays the clip `name` from its start and returns when it ends; sets _failed
    // (with a log line) when it cannot play.
    virtual Routine PlayClip(std::string name) = 0;
    // The clip `name` loops, so the sequence leaves the object alive.
    virtual bool ClipLoops(const std::string& name) const = 0;

    SequenceDelegate _sequenceCallback;
    bool _failed = false;

  private:
    void DelayElapsed();
    Routine PlayAll();
};
