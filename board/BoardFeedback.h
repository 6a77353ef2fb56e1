// What the board asks of the layers above it to be seen and heard: the sound
// of a group clear, the end of a running haptic pulse, and the templates of
// its blocks and effects. The game fills it in (with its sound manager, the
// device's haptics and the resource manager that looks in bundles first) and
// hands it in through BoardHost::feedback. This default plays no sound, drives
// no haptics and finds templates in the built-in asset tree, so the board runs
// on the engine and the toolkit alone.
#pragma once

#include <memory>
#include <string>

class GameObject;
class TemplateAsset;

class BoardFeedback {
  public:
    // The group clear sounds come in this many variants, 1 ... kGroupClearSounds.
    static constexpr int kGroupClearSounds = 5;

    virtual ~BoardFeedback() = default;
    // A tap cleared a linked group; `variant` is 1 ... kGroupClearSounds.
    virtual void PlayGroupClearSound(int variant);
    // A tap was taken: a haptic pulse still running stops.
    virtual void CancelHaptics();
    // The template `name` of the resource folder `folder` ("InGame/Fx/"); null when missing.
    virtual std::shared_ptr<TemplateAsset> FindTemplate(const std::string& folder, const std::string& name);
    // An instance of an effect template under `parent`.
    virtual GameObject* InstantiateEffect(const std::shared_ptr<TemplateAsset>& tmpl, GameObject* parent);
};
