#include "framework/SceneDirector.h"

#include "engine/FindOrCreate.h"
#include "framework/SceneBase.h"

SceneDirector* SceneDirector::Instance() {
    if (!Engine::HasCurrent()) return nullptr;
    return FindOrCreate<SceneDirector>();
}

SceneBase* SceneDirector::GetCurScene() {
    if (!Engine::HasCurrent()) return nullptr;
    GameObject* o = Engine::Current().world().FindRoot(kTypeName);
    SceneDirector* director = o ? o->GetComponent<SceneDirector>() : nullptr;
    return director ? director->_curScene.Get() : nullptr;
}

void SceneDirector::SetCurrentScene(SceneBase* curScene) { _curScene = curScene; }
