/*
 * Interpolates Euler angles linearly between two ends, with the timing left to UITweener.
 */
#include "widgets/TweenAxisRotation.h"

#include "engine/FieldArchive.h"
#include "engine/TypeRegistry.h"

QD_REGISTER_COMPONENT(TweenAxisRotation)

TweenAxisRotation* TweenAxisRotation::Begin(GameObject* object, float duration, const glm::vec3& toAngles) {
    TweenAxisRotation* t = Prepare<TweenAxisRotation>(object, duration);
    t->from = object->transform().localEulerAngles();
    t->to = toAngles;
    // Comes after both ends are set, so a tween that finishes at once has its values.
    t->FinishIfInstant();
    return t;
}

void TweenAxisRotation::OnUpdate(float v, bool /*finished*/) {
    // From 0 to 360, v = 0.5 gives 180.
    transform().SetLocalEulerAngles(from + (to - from) * v);
}

void TweenAxisRotation::Serialize(FieldArchive& ar) {
    UITweener::Serialize(ar);
    ar.Field("from", from);
    ar.Field("to", to);
}
