#include "toolkit/UITweener.h"

#include <algorithm>
#include <cmath>

#include "engine/FieldArchive.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "toolkit/UIWidget.h"

QD_REGISTER_COMPONENT(UITweener)

namespace {
UITweener* g_current = nullptr;  // set only while finish handlers run
constexpr float kPi = 3.14159265358979f;

// Four parabolas joined end to end. As 7.5625 is 2.75 squared, the first reaches 1 at t = 1 /
// 2.75; the next dips to 0.75 and returns to 1, and the later dips are shallower.
float BounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) return t -= 1.5f / 2.75f, 7.5625f * t * t + 0.75f;
    if (t < 2.5f / 2.75f) return t -= 2.25f / 2.75f, 7.5625f * t * t + 0.9375f;
    return t -= 2.625f / 2.75f, 7.5625f * t * t + 0.984375f;
}
}  // namespace

UITweener* UITweener::current() {
    return g_current;
}

float UITweener::Ease(Method m, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (m) {
        case Method::Linear:
            return t;
        case Method::EaseIn:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Method::EaseOut:
            return std::sin(t * kPi * 0.5f);
        case Method::EaseInOut:
            return 0.5f - 0.5f * std::cos(t * kPi);
        case Method::BounceIn:
            // BounceOut run backwards and upside down, so the small bounces come first.
            return 1.0f - BounceOut(1.0f - t);
        case Method::BounceOut:
            return BounceOut(t);
    }
    return t;
}

// The factor is kept: reversing at 0.6 runs back from 0.6. Call ResetToBeginning as well to start
// from the end that belongs to the direction.
void UITweener::Play(bool forward) {
    _direction = forward ? 1 : -1;
    SetEnabled(true);
}

void UITweener::ResetToBeginning() {
    // Makes the next update take a new start time, so the delay is waited out again. This doesn't
    // enable the tween.
    _started = false;
    _factor = _direction < 0 ? 1.0f : 0.0f;
    Sample(_factor, false);
}

void UITweener::Sample(float factor, bool isFinished) {
    OnUpdate(Ease(method, factor), isFinished);
}

void UITweener::FinishIfInstant() {
    if (duration > 0.0f) return;
    // The end value shows at once; the next update finishes the tween and calls its handlers.
    _factor = 1.0f;
    Sample(1.0f, true);
}

bool UITweener::OffScreen() const {
    const UIWidget* widget = GetComponent<UIWidget>();
    return widget && !widget->IsOnScreen();
}

void UITweener::Update() {
    // An endless tween of a widget that is off screen stands still: it changes
    // nothing anyone sees, so it neither moves the widget nor keeps the frames
    // coming. It goes on once the widget is drawn on screen again.
    if (style != Style::Once && OffScreen()) return;
    const float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    const double now = ignoreTimeScale ? Time::unscaledTime() : Time::time();
    if (!_started) {
        _started = true;
        // The frame that starts the tween counts as its first step.
        _startTime = now - dt + delay;
    }
    // Awake until the delay is over, then every frame while it runs.
    const float wait = float(std::max(0.0, _startTime - now));
    if (ignoreTimeScale)
        Time::KeepAwakeRealtime(wait);
    else
        Time::KeepAwake(wait);
    if (now < _startTime) return;
    // Only the part of this frame after the delay moves the factor.
    const float step = float(std::min<double>(dt, now - _startTime));
    const float perSecond = duration > 0.0f ? 1.0f / duration : 1000.0f;
    _factor += _direction * perSecond * step;

    if (style == Style::Loop) {
        if (_factor > 1.0f) _factor -= std::floor(_factor);
        if (_factor < 0.0f) _factor -= std::floor(_factor);
    } else if (style == Style::PingPong) {
        if (_factor > 1.0f) {
            _factor = 1.0f - (_factor - std::floor(_factor));
            _direction = -_direction;
        } else if (_factor < 0.0f) {
            _factor = -_factor;
            _factor -= std::floor(_factor);
            _direction = -_direction;
        }
    }
    if (style == Style::Once && (duration <= 0.0f || _factor >= 1.0f || _factor <= 0.0f)) {
        _factor = std::clamp(_factor, 0.0f, 1.0f);
        Sample(_factor, true);
        SetEnabled(false);
        UITweener* previous = g_current;
        g_current = this;
        const auto handlers = onFinished;  // a handler may restart or remove the tween
        for (const auto& h : handlers)
            if (h) h();
        g_current = previous;
        return;
    }
    Sample(_factor, false);
}

void UITweener::Serialize(FieldArchive& ar) {
    ar.Enum("method", method);
    ar.Enum("style", style);
    ar.Field("delay", delay);
    ar.Field("duration", duration);
    ar.Field("ignoreTimeScale", ignoreTimeScale);
    ar.Field("tweenGroup", tweenGroup);
}
