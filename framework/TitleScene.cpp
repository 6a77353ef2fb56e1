#include "framework/TitleScene.h"

#include "engine/FieldArchive.h"
#include "engine/Input.h"
#include "engine/TypeRegistry.h"
#include "framework/PopupManager.h"
#include "framework/SceneDirector.h"

QD_REGISTER_COMPONENT(TitleScene)

void TitleScene::Serialize(FieldArchive& ar) {
    ar.Field("_stayTime", _stayTime);
}

void TitleScene::InitScene() {
    InitSceneStart();
    Invoke(&TitleScene::GoToGame, _stayTime);
    InitSceneEnd();
}

void TitleScene::EnterScene() {
    EnterSceneStart();
    EnterSceneEnd();
}

void TitleScene::Update() {
    // A touch skips the wait, unless a popup (the quit offer) is up.
    if (_leaving || Input::touchCount() == 0) return;
    if (PopupManager* popups = PopupManager::Find(); popups && popups->CheckOpenPopup()) return;
    GoToGame();
}

void TitleScene::GoToGame() {
    if (_leaving) return;
    if (PopupManager* popups = PopupManager::Find(); popups && popups->CheckOpenPopup()) {
        Invoke(&TitleScene::GoToGame, _stayTime);
        return;
    }
    _leaving = true;
    CancelInvoke(&TitleScene::GoToGame);
    SceneDirector::ChangeScene("Game", SceneDirector::LoadingType::FadeEffect);
}
