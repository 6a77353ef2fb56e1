// Clip-based animation of an object and its subtree: named clips, each with
// its own AnimationState, advanced by the scaled frame time in Update.
//
//   auto* anim = obj->AddComponent<Animation>();
//   anim->AddClip(clip);              // state named after the clip
//   anim->Play("Popup_Open");         // stops the other clips on its layer
//   anim->GetState("Popup_Open")->normalizedTime();
//
// With playAutomatically the default clip starts whenever the object becomes
// active. A clip that plays once stops at its end (its state is disabled and its
// time goes back to 0) and leaves its last pose on the objects.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldArchive.h"
#include "engine/anim/AnimationState.h"

class Animation : public Component {
    QD_COMPONENT(Animation)
  public:
    // The clip under its own name, or `name`; replaces a clip of that name.
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name = "");
    void RemoveClip(std::string_view name);
    int GetClipCount() const { return static_cast<int>(_states.size()); }
    AnimationState* GetState(std::string_view name);
    const AnimationState* GetState(std::string_view name) const;
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return _states; }

    // The default clip; false when there is none.
    bool Play();
    // False, with a warning line, when there is no clip of that name. A clip
    // that is playing already goes on; a stopped one starts from its beginning.
    bool Play(std::string_view name);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;
    // Applies every playing clip at its current time.
    void Sample();

    const std::shared_ptr<AnimationClip>& clip() const { return _clip; }
    void SetClip(std::shared_ptr<AnimationClip> clip);
    bool playAutomatically() const { return _playAutomatically; }
    void SetPlayAutomatically(bool play) { _playAutomatically = play; }
    // Applies to states whose own wrap mode is Default.
    WrapMode wrapMode() const { return _wrapMode; }
    void SetWrapMode(WrapMode mode) { _wrapMode = mode; }

    // A clip by folder and name through the asset database; null, with an error line, when missing.
    static std::shared_ptr<AnimationClip> FindClip(const std::string& folder, const std::string& name);

    // _clip: the default clip; _clips: further clips by resource path ("InGame/Fx/Combo_Show").
    void Serialize(FieldArchive& ar) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // The wrap mode a state plays with: its own, else the component's, else its clip's.
    WrapMode ModeOf(const AnimationState& s) const;

  private:
    void SampleState(AnimationState& s);
    void ResolveClipPaths();

    std::vector<std::unique_ptr<AnimationState>> _states;
    std::shared_ptr<AnimationClip> _clip;
    AssetRef _clipRef;
    std::vector<std::string> _clipPaths;
    bool _playAutomatically = true;
    WrapMode _wrapMode = WrapMode::Default;
};
