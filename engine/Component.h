// Base of every behaviour attached to a GameObject.
//
// Life cycle, called by the engine in creation order:
//   Awake      when added to an active object, or when its object first becomes active
//   OnEnable   each time it becomes enabled and active
//   Start      before its first Update
//   Update, LateUpdate, OnGUI   each frame while enabled and active
//   OnDisable, OnDestroy
//   OnApplicationPause(bool), OnApplicationQuit
#pragma once

#include <cstdint>
#include <string>

#include "engine/Invoker.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class FieldArchive;
class GameObject;
class Transform;

// Gives a component class its type name, used for lookups by name and for
// singleton objects named after their class. Write it first in the class
// body: it ends with "private:", the class default, so what follows it needs
// its own access specifier.
#define QD_COMPONENT(Class)                          \
  public:                                            \
    static constexpr const char* kTypeName = #Class; \
    const char* TypeName() const override {          \
        return kTypeName;                            \
    }                                                \
                                                     \
  private:

class Component : public Object {
  public:
    static constexpr const char* kTypeName = "Component";
    virtual const char* TypeName() const { return kTypeName; }

    GameObject* gameObject() const { return _gameObject; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Delayed calls by member: Invoke(&MyClass::Method, 0.5f).
    template <class T>
    void Invoke(void (T::*member)(), float seconds) {
        T* self = static_cast<T*>(this);
        ScheduleInvoke(MethodKey::Of(member), seconds, [self, member] { (self->*member)(); });
    }
    template <class T>
    void CancelInvoke(void (T::*member)()) {
        MethodKey k = MethodKey::Of(member);
        CancelInvokeKey(&k);
    }
    void CancelInvoke() { CancelInvokeKey(nullptr); }
    template <class T>
    bool IsInvoking(void (T::*member)()) const {
        MethodKey k = MethodKey::Of(member);
        return IsInvokingKey(&k);
    }
    bool IsInvoking() const { return IsInvokingKey(nullptr); }

    // Routines owned by this component.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Lists the fields that template and scene files set (see FieldArchive.h).
    virtual void Serialize(FieldArchive& /*archive*/) {}

    // A small tag that a family of component classes sets in its constructor,
    // so that loops over every component can tell a few kinds apart without a
    // dynamic_cast each: 0 untagged, 1..15 engine kinds, 16 and up the toolkit's.
    uint8_t kindTag() const { return _kindTag; }
    static constexpr uint8_t kParticleSystemTag = 1;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The frame passes call these only while the component overrides them:
    // the base versions tell the World that this class has nothing to do
    // there. An override never calls them.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnGUI();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

  protected:
    uint8_t _kindTag = 0;

  private:
    friend class GameObject;
    friend class World;

    void ScheduleInvoke(const MethodKey& key, float seconds, std::function<void()> call);
    void CancelInvokeKey(const MethodKey* key);
    bool IsInvokingKey(const MethodKey* key) const;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableCalled = false;  // OnEnable ran and OnDisable has not
    // Frame-pass bookkeeping of the World (see World::Enlist).
    uint8_t _passes = 0;     // the pass lists this component stays in
    uint8_t _skipped = 0;    // passes whose base version ran: never again
    uint64_t _sequence = 0;  // creation order
};
