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
        // The first game waits for the content update; the stay time starts after it
        // (and after the message of a failed one).
        // The "Loading…" line hides meanwhile: the progress bar says what happens.
        GameObject* prompt = gameObject()->Find("Touch");
        if (prompt) prompt->SetActive(false);
        Handle<TitleScene> self(this);
        Handle<GameObject> promptHandle(prompt);
        gameObject()->AddComponent<ContentUpdate>()->Begin([self, promptHandle](bool ok) {
            if (GameObject* p = promptHandle.Get()) p->SetActive(true);
            if (TitleScene* title = self.Get())
                title->Invoke(&TitleScene::GoToGame,
                              title->_stayTime + (ok ? 0.0f : ContentUpdate::kMessageSeconds));
        });
    }
    InitSceneEnd();
}

bool TitleScene::Updating() const {
    ContentUpdate* update = gameObject()->GetComponent<ContentUpdate>();
    return update && update->running();
}

void TitleScene::EnterScene() {
    EnterSceneStart();
    EnterSceneEnd();
}

void TitleScene::Update() {
    // The title says "Loading…" and moves on by itself; a touch skips the rest
    // of the wait, unless a popup (the quit offer) is up.
    if (_leaving || Input::touchCount() == 0 || Updating()) return;
    if (PopupManager* popups = PopupManager::Find(); popups && popups->CheckOpenPopup()) return;
    GoToGame();
}

void TitleScene::GoToGame() {
    if (_leaving || Updating()) return;
    if (PopupManager* popups = PopupManager::Find(); popups && popups->CheckOpenPopup()) {
        Invoke(&TitleScene::GoToGame, _stayTime);
        return;
    }
    _leaving = true;
    CancelInvoke(&TitleScene::GoToGame);
    SceneDirector::ChangeScene("Game", SceneDirector::LoadingType::FadeEffect);
}
