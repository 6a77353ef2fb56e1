#include "board/TimeBomb.h"

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"

void TimeBomb::StartBomb(float time) {
    _time = time;
    _isStart = true;
}

void TimeBomb::Update() {
    if (!_isStart) return;
    _time -= Time::deltaTime();
    if (_time <= 0.0f) {
        _isStart = false;
        GameObject::Destroy(gameObject());
    }
}

void TimeBomb::Serialize(FieldArchive& ar) {
    ar.Field("_isStart", _isStart);
    ar.Field("_time", _time);
}

QD_REGISTER_COMPONENT(TimeBomb)
