// Plays an effect's clip by name on the Animation of an object and, when the
// clip ends, calls back or removes the effect: with a callback the callback
// gets the object; without one the whole object is destroyed, so an
// instantiated effect cleans itself up.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"

class GameObject;

class EffectPlay : public Component {
    QD_COMPONENT(EffectPlay)
  public:
    using EndDelegate = std::function<void(GameObject*)>;

    // Starts `clip` on the Animation of `target` (or of its first child that has one).
    // A missing clip ends at once. Returns the player, or null for a null target.
    static EffectPlay* Play(GameObject* target, const std::string& clip, EndDelegate onEnd = nullptr);

    void Update() override;

    float _time = 0.0f;  // seconds until the end
    EndDelegate _onEnd;

  private:
    void End();
};
