/*
 * Calls the director's EndLoading with the last scene when the component starts.
 */
#include "framework/LoadingScene.h"

#include "engine/TypeRegistry.h"
#include "framework/SceneDirector.h"

QD_REGISTER_COMPONENT(LoadingScene)

void LoadingScene::Start() {
    SceneDirector::EndLoading(SceneDirector::GetLastScene());
}
