/*
 * Blends position, alpha, scale, rotation or widget colour linearly or, for rotation, along an arc
 * between two stored ends. Each Begin obtains its component from Prepare, takes the present value
 * as the start, stores the goal and calls FinishIfInstant last, when both ends are set. OnUpdate
 * then writes the blend for the factor it is given and ignores the finished flag.
 */
#include "toolkit/Tweens.h"

#include "engine/AlphaTarget.h"
#include "engine/FieldArchive.h"
#include "engine/TypeRegistry.h"
#include "toolkit/UIWidget.h"

QD_REGISTER_COMPONENT(TweenPosition)
QD_REGISTER_COMPONENT(TweenAlpha)
QD_REGISTER_COMPONENT(TweenScale)
QD_REGISTER_COMPONENT(TweenRotation)
QD_REGISTER_COMPONENT(TweenColor)

namespace {
// Takes the first match in component order and passes over destroyed components still in the list.
// Null when the object has none.
AlphaTarget* FindAlphaTarget(GameObject* object) {
    for (const auto& c : object->components())
        if (auto* a = dynamic_cast<AlphaTarget*>(c.get()); a && !c->IsDestroyed()) return a;
    return nullptr;
}
}  // namespace

// Position

glm::vec3 TweenPosition::value() const {
    return worldSpace ? transform().position() : transform().localPosition;
}

void TweenPosition::SetValue(const glm::vec3& v) {
    if (worldSpace)
        transform().SetPosition(v);
    else
        transform().localPosition = v;
}

// Factor 0 gives `from` and 1 gives `to`. The factor is not clamped here: from 0 to 100, a factor
// of 1.1 gives 110.
void TweenPosition::OnUpdate(float v, bool) {
    SetValue(from + (to - from) * v);
}

TweenPosition* TweenPosition::Begin(GameObject* object, float duration, const glm::vec3& pos,
                                    bool worldSpace) {
    TweenPosition* t = Prepare<TweenPosition>(object, duration);
    // Must precede value(), which reads this flag to choose between world and local position;
    // otherwise `from` and `to` could be in different spaces.
    t->worldSpace = worldSpace;
    t->from = t->value();
    t->to = pos;
    t->FinishIfInstant();
    return t;
}

void TweenPosition::Serialize(FieldArchive& ar) {
    UITweener::Serialize(ar);
    ar.Field("from", from);
    ar.Field("to", to);
    ar.Field("worldSpace", worldSpace);
}

// Alpha

float TweenAlpha::value() const {
    AlphaTarget* a = FindAlphaTarget(gameObject());
    // Without an alpha target the value reads as 1 and SetValue does nothing, so the tween has no
    // visible effect.
    return a ? a->GetAlpha() : 1.0f;
}

void TweenAlpha::SetValue(float alpha) {
    if (AlphaTarget* a = FindAlphaTarget(gameObject())) a->SetAlpha(alpha);
}

void TweenAlpha::OnUpdate(float v, bool) {
    SetValue(from + (to - from) * v);
}

TweenAlpha* TweenAlpha::Begin(GameObject* object, float duration, float alpha) {
    TweenAlpha* t = Prepare<TweenAlpha>(object, duration);
    // Starting from the present alpha lets a fade begun halfway through another carry on without a
    // jump.
    t->from = t->value();
    t->to = alpha;
    t->FinishIfInstant();
    return t;
}

void TweenAlpha::Serialize(FieldArchive& ar) {
    UITweener::Serialize(ar);
    ar.Field("from", from);
    ar.Field("to", to);
}

// Scale

void TweenScale::OnUpdate(float v, bool) {
    transform().localScale = from + (to - from) * v;
}

TweenScale* TweenScale::Begin(GameObject* object, float duration, const glm::vec3& scale) {
    TweenScale* t = Prepare<TweenScale>(object, duration);
    t->from = object->transform().localScale;
    t->to = scale;
    t->FinishIfInstant();
    return t;
}

void TweenScale::Serialize(FieldArchive& ar) {
    UITweener::Serialize(ar);
    ar.Field("from", from);
    ar.Field("to", to);
}

// Rotation

void TweenRotation::OnUpdate(float v, bool) {
    // Blending quaternions instead of the angles avoids the long way round: about one axis, 350 to
    // 10 degrees turns 20 degrees through 0, not 340 back.
    const glm::quat a(glm::radians(from)), b(glm::radians(to));
    transform().localRotation = glm::slerp(a, b, v);
}

TweenRotation* TweenRotation::Begin(GameObject* object, float duration, const glm::quat& rotation) {
    TweenRotation* t = Prepare<TweenRotation>(object, duration);
    t->from = object->transform().localEulerAngles();
    // Stored as Euler degrees like `from`, since OnUpdate converts both ends from degrees.
    t->to = glm::degrees(glm::eulerAngles(rotation));
    t->FinishIfInstant();
    return t;
}

void TweenRotation::Serialize(FieldArchive& ar) {
    UITweener::Serialize(ar);
    ar.Field("from", from);
    ar.Field("to", to);
}

// Colour

void TweenColor::OnUpdate(float v, bool) {
    // The widget is looked up on each update, and nothing happens without one. All four channels
    // are blended, alpha included.
    if (UIWidget* w = GetComponent<UIWidget>()) w->SetColor(from + (to - from) * v);
}

TweenColor* TweenColor::Begin(GameObject* object, float duration, const glm::vec4& color) {
    TweenColor* t = Prepare<TweenColor>(object, duration);
    UIWidget* w = object->GetComponent<UIWidget>();
    // White stands in as the start when the object has no widget.
    t->from = w ? w->color() : glm::vec4(1);
    t->to = color;
    t->FinishIfInstant();
    return t;
}

void TweenColor::Serialize(FieldArchive& ar) {
    UITweener::Serialize(ar);
    ar.Field("from", from);
    ar.Field("to", to);
}
