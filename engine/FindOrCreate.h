// The long-lived service objects: a root object named after the class, kept
// across scene loads, made on first use.
#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"

template <class T>
T* FindOrCreate() {
    Engine& engine = Engine::Current();
    if (GameObject* o = engine.world().FindRoot(T::kTypeName))
        if (T* t = o->template GetComponent<T>()) return t;
    if (engine.world().shuttingDown()) return nullptr;  // nothing new while everything goes
    GameObject* o = GameObject::Create(T::kTypeName);
    o->DontDestroyOnLoad();
    return o->template AddComponent<T>();
}
