#include "framework/TitleScene.h"

#include "engine/FieldArchive.h"
#include "engine/Input.h"
#include "engine/TypeRegistry.h"
#include "framework/ContentUpdate.h"
#include "framework/PopupManager.h"
#include "framework/SceneDirector.h"

QD_REGISTER_COMPONENT(TitleScene)

void TitleScene::Serialize(FieldArchive& ar) {
    ar.Field("_stayTime", _stayTime);
}

void TitleScene::InitScene() {
    InitSceneStart();
    if (ContentUpdate::BaseUrl().empty()) {
        Invoke(&TitleScene::GoToGame, _stayTime);
    } else {
        // The update runs in the background: a tap starts the game at once with
        // the content at hand, and without one the title waits a little for a
        // quick update, so the first game already has it.
        Invoke(&TitleScene::GoToGame, kUpdateWaitSeconds);
        Handle<TitleScene> self(this);
        ContentUpdate::Instance()->Begin([self](bool ok) {
            TitleScene* title = self.Get();
            if (!title || title->_leaving) return;
            title->CancelInvoke(&TitleScene::GoToGame);
            title->Invoke(&TitleScene::GoToGame,
                          title->_stayTime + (ok ? 0.0f : ContentUpdate::kMessageSeconds));
        });
    }
    InitSceneEnd();
}

bool TitleScene::Updating() const {
    ContentUpdate* update = ContentUpdate::Find();
    return update && update->running();
}

void TitleScene::EnterScene() {
    EnterSceneStart();
    EnterSceneEnd();
}

void TitleScene::Update() {
    // A touch skips the wait, unless a popup (the quit offer) is up; a content
    // update going on never holds it.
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
