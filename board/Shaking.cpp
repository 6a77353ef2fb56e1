/*
 * Shakes an object by placing it at a random offset from a stored rest position each frame until
 * the time runs out, then puts it back. The rest position is taken once, when the shaker is added,
 * and starting a shake does not refresh it.
 */
#include "board/Shaking.h"

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"

Shaking* Shaking::Add(GameObject* target) {
    if (!target) return nullptr;
    // An existing shaker is returned without Init; taking the rest position again during a shake
    // would store a displaced one.
    if (Shaking* s = target->GetComponent<Shaking>()) return s;
    Shaking* s = target->AddComponent<Shaking>();
    s->Init();
    return s;
}

void Shaking::Init() {
    _originalPos = gameObject()->transform().localPosition;
}

void Shaking::StartShaking(float time, float shakeAmount) {
    _shaking = true;
    _time = time;
    _shakeAmount = shakeAmount;
}

void Shaking::StopShaking() {
    _time = 0.0f;
    _shaking = false;
    gameObject()->transform().localPosition = _originalPos;
}

void Shaking::Freeze(bool freezeX, bool freezeY, bool freezeZ) {
    _freezeX = freezeX;
    _freezeY = freezeY;
    _freezeZ = freezeZ;
}

void Shaking::Update() {
    if (!_shaking) return;
    Time::KeepAwake();
    Transform& t = gameObject()->transform();
    if (_time > 0.0f) {
        // The offset starts from the rest position, not the current one, so the object cannot
        // drift away.
        glm::vec3 p = _originalPos + EffectRandom::insideUnitSphere() * _shakeAmount;
        if (_freezeX) p.x = _originalPos.x;
        if (_freezeY) p.y = _originalPos.y;
        if (_freezeZ) p.z = _originalPos.z;
        t.localPosition = p;
        // Time is tested before it is reduced: 0.5 s at 0.2 s per frame gives three shaken frames,
        // and the fourth restores the position.
        _time -= Time::deltaTime();
        return;
    }
    t.localPosition = _originalPos;
    _shaking = false;
}

void Shaking::Serialize(FieldArchive& ar) {
    ar.Field("_shakeAmount", _shakeAmount);
    ar.Field("_freezeX", _freezeX);
    ar.Field("_freezeY", _freezeY);
    ar.Field("_freezeZ", _freezeZ);
}

QD_REGISTER_COMPONENT(Shaking)
