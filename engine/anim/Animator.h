// A minimal state-machine animator: named states on layer 0, each a clip
// with a loop flag and an optional next state entered when a non-looping
// state has played to its end. Advanced by the scaled frame time in Update.
//
//   animator->AddState("Show", clip, /*loop=*/false, /*next=*/"Idle");
//   animator->Play("Show", 0, 0.0f);
//   animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
//
// Normalised time is not wrapped: a looping state passes 1 after its first cycle.
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldArchive.h"
#include "engine/anim/AnimationClip.h"

struct AnimatorStateInfo {
    std::string name;
    int shortNameHash = 0;
    int fullPathHash = 0;  // of "Base Layer." + name
    float normalizedTime = 0.0f;
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;
    bool IsName(std::string_view n) const;
};

class Animator : public Component {
    QD_COMPONENT(Animator)
  public:
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        bool loop = false;
        std::string next;
        float speed = 1.0f;
        int hash = 0;
    };

    static int StringToHash(std::string_view name);
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    void AddState(std::string name, std::shared_ptr<AnimationClip> clip, bool loop, std::string next = "");
    bool HasState(int layer, int stateHash) const;
    const std::vector<State>& states() const { return _states; }
    // Entered when the animator becomes active and no state was played yet.
    void SetDefaultState(std::string name) { _defaultState = std::move(name); }

    // layer -1 means 0, the only layer. normalizedTime kKeepTime keeps the
    // time when the state is current already, else starts it at 0. An
    // unknown state leaves the current one and logs a warning.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

    float speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    // _states: "name|Folder/Clip|loop|next" per state (loop 0 or 1, next may be empty).
    void Serialize(FieldArchive& ar) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    const State* Find(int hash) const;
    void Enter(const State& state, float normalizedTime);
    void SampleCurrent();

    std::vector<State> _states;
    std::vector<std::string> _stateSpecs;
    std::string _defaultState;
    float _speed = 1.0f;
    int _current = -1;   // index into _states
    float _time = 0.0f;  // seconds, not wrapped
    ClipTargets _targets;
};
