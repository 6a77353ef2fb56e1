// How code reaches the program's services: `Services::Get<SoundManager>()` is
// the one the program built at start-up (app/AppServices), or null with a
// warning when there is none. Nothing is made here.
#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"

class Services {
  public:
    template <class T>
    static T* Get() {
        return Engine::HasCurrent() ? Engine::Current().services().Get<T>() : nullptr;
    }
    // Null without a warning, and no per-scene manager made.
    template <class T>
    static T* Find() {
        return Engine::HasCurrent() ? Engine::Current().services().Find<T>() : nullptr;
    }
    // Makes a service the way the program keeps them: a root object named after
    // the class, kept across scene loads, with the component T. Not registered:
    // the caller hands it in (ServiceRegistry::Add).
    template <class T>
    static T* MakeKept() {
        GameObject* o = GameObject::Create(T::kTypeName);
        o->DontDestroyOnLoad();
        return o->template AddComponent<T>();
    }
};
