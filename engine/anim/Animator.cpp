/*
 * Plays one clip-backed state at a time and samples its clip onto the game object. Awake turns the
 * serialized specs into states, so it has to run before OnEnable, which plays the default one.
 * Play goes through Enter, which sets the time and samples at once; Update then hands over to a
 * next state, advances the time and samples again. States are looked up by the hash of their name,
 * and the current one is kept as an index.
 */
#include "engine/anim/Animator.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/anim/Animation.h"

QD_REGISTER_COMPONENT(Animator)

int Animator::StringToHash(std::string_view name) {
    // FNV-1a, 32 bits.
    uint32_t h = 2166136261u;
    // Unsigned, so that bytes from 128 up, as in UTF-8 names, are not sign-extended before the
    // xor.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

bool AnimatorStateInfo::IsName(std::string_view n) const {
    const int h = Animator::StringToHash(n);
    return h == shortNameHash || h == fullPathHash;
}

void Animator::AddState(std::string name, std::shared_ptr<AnimationClip> clip, bool loop, std::string next) {
    const int hash = StringToHash(name);
    for (State& s : _states)
        if (s.hash == hash) {
            // Replacing in place keeps the state's position, so _current stays valid when the
            // replaced state is the one playing.
            s = State{std::move(name), std::move(clip), loop, std::move(next), 1.0f, hash};
            return;
        }
    _states.push_back(State{std::move(name), std::move(clip), loop, std::move(next), 1.0f, hash});
}

const Animator::State* Animator::Find(int hash) const {
    for (const State& s : _states)
        if (s.hash == hash) return &s;
    return nullptr;
}

bool Animator::HasState(int layer, int stateHash) const {
    return layer == 0 && Find(stateHash);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!Find(StringToHash(stateName))) {
        Debug::LogWarning("Animator on " + gameObject()->name() + ": no state \"" + std::string(stateName) +
                          "\"");
        return;
    }
    Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (layer > 0) {
        Debug::LogWarning("Animator on " + gameObject()->name() + ": only layer 0 exists");
        return;
    }
    const State* state = Find(stateHash);
    if (!state) return;
    const bool current = _current >= 0 && _states[_current].hash == stateHash;
    // Without an explicit time, playing the current state again leaves it running; with one, even
    // 0, it is entered afresh.
    if (normalizedTime == kKeepTime) {
        if (current) return;
        normalizedTime = 0.0f;
    }
    Enter(*state, normalizedTime);
}

void Animator::Enter(const State& state, float normalizedTime) {
    // The index comes from the element's address, so state must be a reference into _states and
    // never a copy.
    _current = static_cast<int>(&state - _states.data());
    const float length = state.clip ? state.clip->length() : 0.0f;
    _time = normalizedTime * length;
    // The targets found so far belong to the previous clip; they are dropped before the new clip
    // is sampled.
    _targets.Reset();
    SampleCurrent();
}

void Animator::SampleCurrent() {
    if (_current < 0) return;
    const State& s = _states[_current];
    if (!s.clip) return;
    const WrapMode mode = s.loop ? WrapMode::Loop : WrapMode::ClampForever;
    s.clip->Sample(*gameObject(), AnimationClip::WrapTime(_time, s.clip->length(), mode), _targets);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer != 0 || _current < 0) return info;
    const State& s = _states[_current];
    info.name = s.name;
    info.shortNameHash = s.hash;
    info.fullPathHash = StringToHash("Base Layer." + s.name);
    info.length = s.clip ? s.clip->length() : 0.0f;
    // A state without a clip or length reads 1, so code waiting for its end is not stuck.
    info.normalizedTime = info.length > 0.0f ? _time / info.length : 1.0f;
    info.speed = s.speed * _speed;
    info.loop = s.loop;
    return info;
}

void Animator::Update() {
    if (_current < 0) return;
    const State* s = &_states[_current];
    const float length = s->clip ? s->clip->length() : 0.0f;
    // A finished state hands over to its next one a frame after it reached its end,
    // so that waiting code sees it complete.
    if (!s->loop && !s->next.empty() && (length <= 0.0f || _time + 1e-5f >= length)) {
        const State* next = Find(StringToHash(s->next));
        if (next) {
            // The time played past the end carries into the next state: with length 1.0 and _time
            // 1.05, the next state starts at 0.05 before this frame's delta is added. It is set
            // after Enter, which would otherwise overwrite it.
            const float over = length > 0.0f ? _time - length : 0.0f;
            Enter(*next, 0.0f);
            _time = over;
            s = next;
        }
    }
    // A state with a next one still counts as active at its end, because the hand-over waits for a
    // later Update.
    if (s->loop || !s->next.empty() || _time < length) Time::KeepAwake();
    _time += Time::deltaTime() * _speed * s->speed;
    SampleCurrent();
}

void Animator::Serialize(FieldArchive& ar) {
    ar.Field("_states", _stateSpecs);
    ar.Field("_defaultState", _defaultState);
    ar.Field("_speed", _speed);
}

void Animator::Awake() {
    for (const std::string& spec : _stateSpecs) {
        std::vector<std::string> parts;
        size_t start = 0;
        for (;;) {
            size_t bar = spec.find('|', start);
            // Empty parts are kept, so "Show|Fx/Combo||Idle" gives four parts: the loop flag is
            // empty and reads as false, and the next state is Idle.
            parts.push_back(spec.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        if (parts.size() < 2 || parts[0].empty()) {
            Debug::LogWarning("Animator on " + gameObject()->name() + ": bad state \"" + spec + "\"");
            continue;
        }
        // A state that exists already wins over the spec, whether code added it earlier or a
        // previous spec used the same name.
        if (Find(StringToHash(parts[0]))) continue;
        const size_t slash = parts[1].rfind('/');
        // The folder keeps its trailing slash: "InGame/Fx/Combo_Show" splits into "InGame/Fx/" and
        // "Combo_Show".
        const size_t split = slash == std::string::npos ? 0 : slash + 1;
        AddState(parts[0], Animation::FindClip(parts[1].substr(0, split), parts[1].substr(split)),
                 parts.size() > 2 && parts[2] == "1", parts.size() > 3 ? parts[3] : "");
    }
}

void Animator::OnEnable() {
    // Enabling again after a state was played keeps that state and its time.
    if (_current < 0 && !_defaultState.empty()) Play(_defaultState, 0, 0.0f);
}
