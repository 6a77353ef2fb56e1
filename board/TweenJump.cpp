/*
 * Moves an object along a straight path with parabolic hops, then through optional, ever lower
 * bounces on the spot. Begin reuses the target's component or adds one and passes the values to
 * SetJump; Update then advances the jump each frame until it ends. Handlers have to be set after
 * Begin, since Begin drops the old ones. Positions are world or local ones by a flag fixed for
 * each jump.
 */
#include "board/TweenJump.h"

#include <algorithm>
#include <cmath>

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"

TweenJump* TweenJump::Begin(GameObject* target, float duration, const glm::vec3& startPos,
                            const glm::vec3& endPos, float height, int jumps, float delay, int bounce,
                            bool isWorldPos) {
    if (!target) return nullptr;
    // A target keeps its tween from jump to jump (a block hops at every landing).
    TweenJump* tween = target->GetComponent<TweenJump>();
    if (tween && !tween->IsDestroyed())
        tween->Stop();
    else
        tween = target->AddComponent<TweenJump>();
    tween->SetJump(target, duration, startPos, endPos, height, jumps, delay, bounce, isWorldPos);
    return tween;
}

void TweenJump::Remove(GameObject* target) {
    if (!target) return;
    if (TweenJump* tween = target->GetComponent<TweenJump>()) tween->Stop();
}

void TweenJump::Stop() {
    _isJump = false;
    _bounceDelegate = nullptr;
    _endDelegate = nullptr;
    _userData1 = 0;
    _userData2 = 0;
}

void TweenJump::SetJump(GameObject* target, float duration, const glm::vec3& startPos,
                        const glm::vec3& endPos, float height, int jumps, float delay, int bounce,
                        bool isWorldPos) {
    _target = target;
    // Set before WritePos, which picks the space by this flag.
    _isWorldPos = isWorldPos;
    WritePos(target, startPos);
    _duration = duration;
    _height = height;
    _jumps = jumps;
    _delay = delay;
    _bounce = bounce;
    _startPosition = startPos;
    _previousPos = startPos;
    _endPos = endPos - startPos;
    _isJump = true;
    _elapsed = 0.0f;
}

glm::vec3 TweenJump::ReadPos(GameObject* target) const {
    return _isWorldPos ? target->transform().position() : target->transform().localPosition;
}

void TweenJump::WritePos(GameObject* target, const glm::vec3& pos) const {
    if (_isWorldPos)
        target->transform().SetPosition(pos);
    else
        target->transform().localPosition = pos;
}

void TweenJump::Update() {
    GameObject* target = _target.Get();
    if (!target || !_isJump) return;
    const float dt = Time::deltaTime();
    if (_delay > 0.0f) {
        _delay = std::max(0.0f, _delay - dt);
        Time::KeepAwake(_delay);
        if (_delay > 0.0f) return;
        // A target parked elsewhere while it waited starts from the start position,
        // not from where it was parked.
        WritePos(target, _startPosition);
        _previousPos = _startPosition;
        // Time left over from the delay is dropped: the arc starts on the next frame.
        return;
    }
    Time::KeepAwake();
    _elapsed += dt;
    const float t = _duration > 0.0f ? std::clamp(_elapsed / _duration, 0.0f, 1.0f) : 1.0f;
    // With 2 jumps and height 10, t = 0.25 gives tj = 0.5 and f = 0.5, a lift of 4 * 10 * 0.25 =
    // 10. At t = 1, f is 0, so the path ends without any lift.
    const float tj = t * static_cast<float>(_jumps);
    const float f = tj - std::floor(tj);
    // Follow moves made by others since the last frame.
    _startPosition += ReadPos(target) - _previousPos;
    const glm::vec3 pos =
        _startPosition +
        glm::vec3(t * _endPos.x, t * _endPos.y + 4.0f * _height * f * (1.0f - f), t * _endPos.z);
    WritePos(target, pos);
    _previousPos = pos;
    if (_elapsed < _duration) return;
    if (_bounce > 0) {
        // Each bounce is a further arc of half the height on the spot.
        if (_bounceDelegate) {
            BounceDelegate del = _bounceDelegate;
            del(gameObject(), _bounce, _userData1, _userData2);
        }
        --_bounce;
        // A height of 12 with 2 bounces gives further arcs of 6 and 3; the handler sees 2, then 1.
        _height *= 0.5f;
        _startPosition = pos;
        _endPos = glm::vec3(0.0f);
        _elapsed = 0.0f;
        return;
    }
    {
        // Cleared before the handler runs, so a new jump begun inside it is not switched off
        // afterwards.
        _isJump = false;
        if (_endDelegate) {
            EndDelegate del = _endDelegate;  // the callback may remove this tween
            del(gameObject(), _userData1, _userData2);
        }
    }
}

// The progress of a running jump is not among the fields.
void TweenJump::Serialize(FieldArchive& ar) {
    ar.Field("_target", _target);
    ar.Field("_delay", _delay);
    ar.Field("_duration", _duration);
    ar.Field("_height", _height);
    ar.Field("_jumps", _jumps);
    ar.Field("_bounce", _bounce);
    ar.Field("_isWorldPos", _isWorldPos);
}

QD_REGISTER_COMPONENT(TweenJump)
