// Base for components that want a lazily found single instance: the first
// active component of type T in the loaded scenes, remembered until it goes.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "framework/base/Log.h"

template <class T>
class Singleton : public Component {
  public:
    static T* GetInstance() {
        if (T* t = instance.Get()) return t;
        for (auto& root : Engine::Current().world().roots()) {
            if (root->IsDestroyed()) continue;
            if (T* t = root->template GetComponentInChildren<T>()) {
                if (!t->isActiveAndEnabled()) continue;
                instance = Handle<T>(t);
                return t;
            }
        }
        Log::Normal(std::string("Nothing ") + T::kTypeName + " in the scene");
        return nullptr;
    }

  protected:
    static inline Handle<T> instance;
};
