#include "framework/SceneBase.h"

#include "framework/SceneDirector.h"

void SceneBase::Awake() {
    if (SceneDirector* director = SceneDirector::Instance()) director->SetCurrentScene(this);
}
