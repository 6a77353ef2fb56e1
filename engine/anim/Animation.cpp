/*
 * Plays animation clips on the component's game object. Each clip sits in a named state with its
 * own time, speed, layer and enabled flag; Play chooses the running state of a layer, and Update
 * advances the enabled states and applies their poses. The default clip arrives through SetClip or
 * Serialize, while clips listed by path are loaded in Awake. OnEnable then restarts the default
 * clip if automatic play is set.
 */
#include "engine/anim/Animation.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/assets/AssetDatabase.h"

QD_REGISTER_COMPONENT(Animation)

namespace {
// Frame times are sums of floats: a clip of exactly N frames must end on frame N.
constexpr float kEndEpsilon = 1e-5f;
}  // namespace

// Names are unique among the states. Adding under a used name puts a fresh state in the old one's
// place, so its time and settings are lost and pointers from GetState to it become invalid.
void Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string name) {
    if (!clip) return;
    if (name.empty()) name = clip->name();
    for (auto& s : _states)
        if (s->name() == name) {
            s = std::make_unique<AnimationState>(name, std::move(clip));
            return;
        }
    _states.push_back(std::make_unique<AnimationState>(std::move(name), std::move(clip)));
}

// The default clip stays in _clip even if its state goes; Play() without a name adds it again.
void Animation::RemoveClip(std::string_view name) {
    std::erase_if(_states, [name](const auto& s) { return s->name() == name; });
}

AnimationState* Animation::GetState(std::string_view name) {
    for (auto& s : _states)
        if (s->name() == name) return s.get();
    return nullptr;
}

const AnimationState* Animation::GetState(std::string_view name) const {
    return const_cast<Animation*>(this)->GetState(name);
}

// A state already registered under the clip's name is kept, with its time and settings.
void Animation::SetClip(std::shared_ptr<AnimationClip> clip) {
    _clip = clip;
    if (clip && !GetState(clip->name())) AddClip(clip);
}

bool Animation::Play() {
    if (!_clip) return false;
    if (!GetState(_clip->name())) AddClip(_clip);
    return Play(_clip->name());
}

bool Animation::Play(std::string_view name) {
    AnimationState* state = GetState(name);
    if (!state) {
        Debug::LogWarning("Animation on " + gameObject()->name() + ": no clip \"" + std::string(name) + "\"");
        return false;
    }
    // Only one state per layer is left running by Play; states on other layers carry on.
    for (auto& s : _states)
        if (s.get() != state && s->layer == state->layer && s->enabled) {
            s->enabled = false;
            s->time = 0.0f;
        }
    // A state that is already running keeps its time, so repeated calls do not restart it. With
    // negative speed it starts at the end: a 2 second clip at speed -1 runs from 2 down to 0.
    if (!state->enabled) {
        state->enabled = true;
        state->time = state->speed < 0.0f ? state->length() : 0.0f;
    }
    // The first pose shows at once, not a frame late.
    SampleState(*state);
    return true;
}

// Rewinds without sampling, so the objects keep the pose they last had.
void Animation::Stop() {
    for (auto& s : _states) {
        s->enabled = false;
        s->time = 0.0f;
    }
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) {
        s->enabled = false;
        s->time = 0.0f;
    }
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = GetState(name);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    for (auto& s : _states)
        if (s->enabled) return true;
    return false;
}

// The state's own mode wins, then the component's, then the clip's.
WrapMode Animation::ModeOf(const AnimationState& s) const {
    if (s.wrapMode != WrapMode::Default) return s.wrapMode;
    if (_wrapMode != WrapMode::Default) return _wrapMode;
    return s.clip() ? s.clip()->wrapMode() : WrapMode::Once;
}

// Wrapping applies only to the time handed to the clip; s.time itself stays unwrapped.
void Animation::SampleState(AnimationState& s) {
    if (!s.clip()) return;
    s.clip()->Sample(*gameObject(), AnimationClip::WrapTime(s.time, s.length(), ModeOf(s)), s.targets);
}

// Applies the current poses without advancing time, lower layers first, so a higher layer
// overwrites what both animate. With layers 0 and 2, the empty pass for 1 still continues because
// a higher layer exists.
void Animation::Sample() {
    for (int layer = 0;; ++layer) {
        bool more = false;
        for (auto& s : _states) {
            if (s->layer > layer) more = true;
            if (s->enabled && s->layer == layer) SampleState(*s);
        }
        if (!more) break;
    }
}

void Animation::Update() {
    const float dt = Time::deltaTime();
    for (auto& sp : _states) {
        AnimationState& s = *sp;
        if (!s.enabled) continue;
        // Requests the next frame for as long as a state runs; otherwise the window may sleep in
        // mid-animation.
        Time::KeepAwake();
        s.time += dt * s.speed;
        const WrapMode mode = ModeOf(s);
        // Only Once ends by itself. A 0.5 second clip at speed 1 is over at 0.499995, since adding
        // 0.00001 passes its length; backwards it is over at 0.00001 or below.
        const bool ended = (mode == WrapMode::Once) &&
                           (s.speed >= 0.0f ? s.time + kEndEpsilon >= s.length() : s.time <= kEndEpsilon);
        if (ended) {
            // The last pose stays on the objects.
            s.time = s.speed >= 0.0f ? s.length() : 0.0f;
            SampleState(s);
            s.enabled = false;
            s.time = 0.0f;
            continue;
        }
        SampleState(s);
        if (!isActiveAndEnabled()) break;  // a curve switched this object off
    }
}

// Serves both reading and writing: the reference is pointed at the current clip before the fields
// are visited, and whatever it holds afterwards becomes the default clip.
void Animation::Serialize(FieldArchive& ar) {
    _clipRef.Refer(_clip);
    ar.Field("_clip", _clipRef);
    ar.Field("_clips", _clipPaths);
    ar.Field("_playAutomatically", _playAutomatically);
    ar.Enum("_wrapMode", _wrapMode);
    if (auto clip = _clipRef.As<AnimationClip>()) SetClip(std::move(clip));
}

std::shared_ptr<AnimationClip> Animation::FindClip(const std::string& folder, const std::string& name) {
    auto clip =
        AssetCast<AnimationClip>(AssetDatabase::Current().Resolve(folder, name, AssetKind::AnimationClip));
    if (!clip) Debug::LogError("AnimationClip " + folder + name + " not found");
    return clip;
}

void Animation::ResolveClipPaths() {
    for (const std::string& path : _clipPaths) {
        // The folder keeps its trailing slash: "Enemies/Walk" splits into "Enemies/" and "Walk",
        // and a path without a slash has an empty folder. Names that already have a state are
        // skipped, so a repeated name is not loaded again.
        const size_t slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (GetState(name)) continue;
        if (auto clip = FindClip(path.substr(0, path.size() - name.size()), name))
            AddClip(std::move(clip), name);
    }
}

void Animation::Awake() {
    ResolveClipPaths();
}

void Animation::OnEnable() {
    // Each activation starts the default clip again from its beginning.
    if (_playAutomatically && _clip) {
        // Play leaves the time of a running state alone, so the state has to be stopped first to
        // begin anew.
        Stop(_clip->name());
        Play();
    }
}
