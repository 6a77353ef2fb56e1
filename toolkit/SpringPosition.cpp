/*
 * Closes part of the remaining gap to the target on each update and snaps onto it once less than
 * 0.01 units are left. Begin sets up a run and Update ends it by disabling the component and
 * calling the handlers. Begin clears onFinished, so handlers have to be added after it returns.
 */
#include "toolkit/SpringPosition.h"

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "toolkit/SpringMath.h"

QD_REGISTER_COMPONENT(SpringPosition)

SpringPosition* SpringPosition::Begin(GameObject* object, const glm::vec3& pos, float strength) {
    if (!object) return nullptr;
    SpringPosition* sp = object->GetComponent<SpringPosition>();
    if (!sp) sp = object->AddComponent<SpringPosition>();
    // A reused spring keeps its worldSpace and ignoreTimeScale settings.
    sp->target = pos;
    sp->strength = strength;
    sp->onFinished.clear();
    sp->SetEnabled(true);
    return sp;
}

void SpringPosition::Update() {
    const float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (ignoreTimeScale)
        Time::KeepAwakeRealtime();
    else
        Time::KeepAwake();
    Transform& t = transform();
    glm::vec3 pos = worldSpace ? t.position() : t.localPosition;
    // With strength 10 and 16 ms the factor is 1 - 0.99^16, about 0.15 of the gap.
    pos = Spring::SpringLerp(pos, target, strength, dt);
    const bool arrived = glm::length(pos - target) < 0.01f;
    if (arrived) pos = target;
    if (worldSpace)
        t.SetPosition(pos);
    else
        t.localPosition = pos;
    if (arrived) {
        // Goes before the handlers: if one calls Begin on this object, the spring must stay
        // enabled afterwards.
        SetEnabled(false);
        auto handlers = onFinished;  // a handler may start a new spring
        for (auto& h : handlers)
            if (h) h();
    }
}

void SpringPosition::Serialize(FieldArchive& ar) {
    ar.Field("target", target);
    ar.Field("strength", strength);
    ar.Field("worldSpace", worldSpace);
    ar.Field("ignoreTimeScale", ignoreTimeScale);
}
