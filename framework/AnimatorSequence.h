// AnimationSequence for the state-machine Animator: plays the named states of
// layer 0 one after another, each from its beginning, then calls back or
// cleans up (a looping last state removes only this component, any other
// destroys the object). The shared routine is SequenceBase's.
#pragma once

#include "engine/anim/Animator.h"
#include "framework/SequenceBase.h"

class AnimatorSequence : public SequenceBase {
    QD_COMPONENT(AnimatorSequence)
  public:
    using AnimatorSequenceDelegate = SequenceDelegate;

    static AnimatorSequence* Add(GameObject* target);

    void Awake() override;

    Handle<Animator> _animator;

  protected:
    bool FindPlayer() override;
    Routine PlayClip(std::string name) override;
    bool ClipLoops(const std::string& name) const override;
};
