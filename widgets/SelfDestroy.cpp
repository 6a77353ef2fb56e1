/*
 * Uses `_duration` itself as the countdown, so a starting value of zero or less destroys the
 * object on the first update.
 */
#include "widgets/SelfDestroy.h"

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"

QD_REGISTER_COMPONENT(SelfDestroy)

void SelfDestroy::Update() {
    _duration -= Time::deltaTime();
    if (_duration > 0.0f) {
        Time::KeepAwake(_duration);
        return;
    }
    _duration = 0.0f;
    GameObject::Destroy(gameObject());
}

void SelfDestroy::Serialize(FieldArchive& ar) {
    ar.Field("_duration", _duration);
}
