// The play state of one clip in an Animation component.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"

class AnimationState {
  public:
    AnimationState(std::string name, std::shared_ptr<AnimationClip> clip)
        : _name(std::move(name)), _clip(std::move(clip)) {}

    const std::string& name() const { return _name; }
    const std::shared_ptr<AnimationClip>& clip() const { return _clip; }
    float length() const { return _clip ? _clip->length() : 0.0f; }

    // Seconds since the clip started, not wrapped: a looping clip passes
    // normalizedTime 1 at the end of its first cycle.
    float time = 0.0f;
    float speed = 1.0f;
    bool enabled = false;
    float weight = 1.0f;
    int layer = 0;
    // Default: the clip's own wrap mode.
    WrapMode wrapMode = WrapMode::Default;

    // A clip without length counts as played through.
    float normalizedTime() const { return length() > 0.0f ? time / length() : 1.0f; }
    void SetNormalizedTime(float t) { time = t * length(); }
    WrapMode effectiveWrapMode() const {
        return wrapMode != WrapMode::Default ? wrapMode : (_clip ? _clip->wrapMode() : WrapMode::Once);
    }

    ClipTargets targets;  // objects the clip drives, found on the first sample

  private:
    std::string _name;
    std::shared_ptr<AnimationClip> _clip;
};
