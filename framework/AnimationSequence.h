// Plays named clips of the object's Animation one after another (the shared
// routine is SequenceBase's), optionally after a delay, then calls back or
// cleans up: with a callback, the callback gets the object and the sequence
// removes itself; without one, a sequence whose last clip loops (or
// ping-pongs) removes only itself, any other destroys the whole object, so an
// instantiated effect cleans itself up.
//
//   AnimationSequence::Add(fx)->PlaySequence("Combo_Show");
//   AnimationSequence::Add(popup)->PlaySequence("Close", [this](GameObject*) { CloseAnimationEnd(); });
#pragma once

#include "engine/anim/Animation.h"
#include "framework/SequenceBase.h"

class AnimationSequence : public SequenceBase {
    QD_COMPONENT(AnimationSequence)
  public:
    using AnimationSequenceDelegate = SequenceDelegate;

    // Removes a sequence already on `target` and adds a fresh one.
    static AnimationSequence* Add(GameObject* target);

    void Awake() override;

    Handle<Animation> _animation;

  protected:
    bool FindPlayer() override;
    Routine PlayClip(std::string name) override;
    bool ClipLoops(const std::string& name) const override;
};
