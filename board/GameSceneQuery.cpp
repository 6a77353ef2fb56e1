/*
 * Looks up the current scene anew on each call, and answers null or false when that is not the
 * game scene.
 */
#include "board/GameSceneQuery.h"

#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "framework/SceneDirector.h"
#include "game/GameScene.h"

GameScene* GameSceneQuery::Current() {
    return dynamic_cast<GameScene*>(SceneDirector::GetCurScene());
}

GameFactor* GameSceneQuery::CurrentGameFactor() {
    GameScene* scene = Current();
    return scene ? scene->_gameFactor.Get() : nullptr;
}

bool GameSceneQuery::IsFirstEndDropPending() {
    GameScene* scene = Current();
    return scene && !scene->IsFirstEndDrop();
}

bool GameSceneQuery::IsOutOfPlays() {
    GameScene* scene = Current();
    InGameData* data = scene ? scene->_inGameData.Get() : nullptr;
    // Missing game data counts as not being out of plays, so the result is false.
    return data && data->_playCount <= 0;
}
