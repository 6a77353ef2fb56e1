// Base of the tweens: a factor that runs from 0 to 1 over `duration` after
// `delay`, shaped by the easing method, played once, looped or ping-ponged,
// forward or in reverse. A tween plays while it is enabled; played once, it
// disables itself at the end and calls its finish handlers.
//
//   TweenPosition::Begin(object, 0.3f, {0, 100, 0})->method = UITweener::Method::EaseOut;
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

class UITweener : public Component {
    QD_COMPONENT(UITweener)
  public:
    enum class Method { Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut };
    enum class Style { Once, Loop, PingPong };

    Method method = Method::Linear;
    Style style = Style::Once;
    float delay = 0.0f;
    float duration = 1.0f;
    bool ignoreTimeScale = true;
    int tweenGroup = 0;
    std::vector<std::function<void()>> onFinished;

    // The tween whose finish handlers are running, or null.
    static UITweener* current();
    static float Ease(Method method, float t);

    float tweenFactor() const { return _factor; }
    void SetTweenFactor(float f) { _factor = f, Sample(f, false); }
    bool isForward() const { return _direction > 0; }
    void SetOnFinished(std::function<void()> f) { onFinished.assign(1, std::move(f)); }
    void AddOnFinished(std::function<void()> f) { onFinished.push_back(std::move(f)); }

    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Toggle() { Play(!isForward()); }
    // Back to the start of the current direction (0 forward, 1 in reverse), applied at once.
    void ResetToBeginning();
    // Applies the value for a factor (eased here).
    void Sample(float factor, bool isFinished);

    void Update() override;
    void Serialize(FieldArchive& ar) override;

  protected:
    virtual void OnUpdate(float /*value*/, bool /*isFinished*/) {}
    // Shared by the Begin helpers: the tween on `object` (added when missing), reset to play once.
    template <class T>
    static T* Prepare(GameObject* object, float duration) {
        T* t = object->GetComponent<T>();
        if (!t) t = object->AddComponent<T>();
        t->_started = false;
        t->_factor = 0.0f;
        t->_direction = 1;
        t->duration = duration;
        t->delay = 0.0f;
        t->style = Style::Once;
        t->method = Method::Linear;
        t->onFinished.clear();
        t->SetEnabled(true);
        return t;
    }
    // A tween begun with no duration shows its end value at once.
    void FinishIfInstant();

  private:
    // Its object's widget is off screen (UIWidget::IsOnScreen).
    bool OffScreen() const;
    bool _started = false;
    double _startTime = 0;
    float _factor = 0.0f;
    int _direction = 1;
};
