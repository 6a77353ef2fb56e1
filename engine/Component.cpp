/*
 * Components hand their work to the engine's shared services: enabling to the world, delayed calls
 * to the invoker, routines to the routine runner. Calls and routines are filed under the
 * component's Id().
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

Transform& Component::transform() const {
    return _gameObject->transform();
}

const std::string& Component::name() const {
    return _gameObject->name();
}

// Reached only for classes without an override of their own.
void Component::Update() {
    // Each base pass sets its own bit: 1 for Update, 2 for LateUpdate, 4 for OnGUI.
    _skipped |= 1;
}

void Component::LateUpdate() {
    _skipped |= 2;
}

void Component::OnGUI() {
    _skipped |= 4;
}

void Component::SetEnabled(bool enabled) {
    Engine::Current().world().SetComponentEnabled(this, enabled);
}

bool Component::isActiveAndEnabled() const {
    return _enabled && !IsDestroyed() && _gameObject->activeInHierarchy();
}

void Component::ScheduleInvoke(const MethodKey& key, float seconds, std::function<void()> call) {
    if (IsDestroyed()) return;
    Engine::Current().invoker().Add(Id(), key, Time::time() + seconds, std::move(call));
}

void Component::CancelInvokeKey(const MethodKey* key) {
    // A null key stands for all pending calls of this component.
    Engine::Current().invoker().Cancel(Id(), key);
}

bool Component::IsInvokingKey(const MethodKey* key) const {
    return Engine::Current().invoker().IsPending(Id(), key);
}

RoutineId Component::StartRoutine(Routine routine) {
    // Returns 0 when nothing was started. The enabled flag is not tested, so a disabled component
    // on an active object can still start routines.
    if (IsDestroyed() || !_gameObject->activeInHierarchy()) return 0;
    return Engine::Current().routines().Start(Id(), std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    Engine::Current().routines().Stop(id);
}

void Component::StopAllRoutines() {
    Engine::Current().routines().StopAll(Id());
}
