/*
 * Counts an armed time down frame by frame and, at zero, disarms before giving the object to the
 * handler or destroying it, so the handler may call Rearm at once.
 */
#include "board/TimeBomb.h"

#include <algorithm>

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
    Time::KeepAwake(std::max(0.0f, _time));
    if (_time <= 0.0f) {
        _isStart = false;
        if (_onExpire)
            _onExpire(gameObject());
        else
            GameObject::Destroy(gameObject());
    }
}

// Rearm restores the timer as it stands here, so it has to be armed first.
void TimeBomb::SetOnExpire(std::function<void(GameObject*)> onExpire) {
    _onExpire = std::move(onExpire);
    _armStart = _isStart;
    _armTime = _time;
}

void TimeBomb::Rearm() {
    _isStart = _armStart;
    _time = _armTime;
}

void TimeBomb::Serialize(FieldArchive& ar) {
    ar.Field("_isStart", _isStart);
    ar.Field("_time", _time);
}

QD_REGISTER_COMPONENT(TimeBomb)
