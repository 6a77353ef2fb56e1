/*
 * Runs the terms gate as a small state machine on two flags. Message flips a flag, ButtonUpdate
 * redraws the ticks, and once both are set the version is stored and play goes on. Separately,
 * LateUpdate keeps the signs for hidden text in step with the scrolling.
 */
#include "game/PopupAgreement.h"

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "framework/Option.h"
#include "framework/PopupManager.h"
#include "framework/SceneDirector.h"
#include "game/GameScene.h"
#include "game/PopupService.h"
#include "game/Tutorial.h"
#include "toolkit/UIScrollView.h"

QD_REGISTER_COMPONENT(PopupAgreement)

void PopupAgreement::InitPopup(int16_t policyVersion) {
    _policyVersion = policyVersion;
    for (const char* terms : {"Terms1", "Terms2"})
        if (GameObject* view = gameObject()->Find(terms))
            if (auto* scroll = view->GetComponent<UIScrollView>()) scroll->ResetPosition();
    ButtonUpdate();
    UpdateMoreSigns();
}

void PopupAgreement::LateUpdate() {
    UpdateMoreSigns();
}

void PopupAgreement::UpdateMoreSigns() {
    static const char* const kNames[2][2] = {{"Terms1", "Terms1More"}, {"Terms2", "Terms2More"}};
    for (int i = 0; i < 2; ++i) {
        // Looked up once and kept in a handle; a lookup that found nothing is tried again on the
        // next pass.
        if (!_views[i]) _views[i] = gameObject()->Find(kNames[i][0]);
        if (!_moreSigns[i]) _moreSigns[i] = gameObject()->Find(kNames[i][1]);
        GameObject* view = _views[i].Get();
        GameObject* more = _moreSigns[i].Get();
        auto* scroll = view ? view->GetComponent<UIScrollView>() : nullptr;
        if (!scroll || !more) continue;
        // Only when the text moved: a popup at rest does no work.
        const glm::vec3 at = view->transform().localPosition;
        if (at == _shownAt[i]) continue;
        // The starting value of -1e9 matches no real position, so the first pass always sets the
        // sign.
        _shownAt[i] = at;
        more->SetActive(scroll->HasContentBelow());
    }
}

void PopupAgreement::ButtonUpdate() {
    if (GameObject* check = gameObject()->Find("Agree1/cb/check")) check->SetActive(_agree1);
    if (GameObject* check = gameObject()->Find("Agree2/cb/check")) check->SetActive(_agree2);
}

void PopupAgreement::Close() {
    if (PopupManager* manager = PopupManager::Find())
        manager->Close(gameObject(), PopupManager::PopupAnimation::Close);
}

void PopupAgreement::Message(GameObject* btn) {
    if (!btn) return;
    if (btn->name() == "Close") {
        // The game scene starts again and asks again.
        Close();
        // The agreement is not stored on this path, so the choice is still open after the reload.
        SceneDirector::ChangeScene("Game", SceneDirector::LoadingType::FadeEffect);
        return;
    }
    // The two check boxes are told apart by the name of the button's parent.
    const GameObject* parent = btn->parent();
    if (parent && parent->name() == "Agree1") {
        _agree1 = !_agree1;
        ButtonUpdate();
    } else if (parent && parent->name() == "Agree2") {
        _agree2 = !_agree2;
        ButtonUpdate();
    }
    if (!_agree1 || !_agree2) return;

    // Stored before the scene check, so the consent is kept even when the game scene is no longer
    // current.
    Option::SetOption(Option::OptionType::ServicesPolicy, _policyVersion);
    GameScene* scene = PopupService::CurrentGameScene();
    if (!scene) return;
    Close();
    // A player who has cleared the basic tutorial starts the game directly; others see its page
    // first.
    if (Tutorial::IsClear(Tutorial::eTutorial::Prefab_Tutorial_Basic)) {
        scene->InitGame();
    } else if (Tutorial* tutorial = Tutorial::Instance()) {
        tutorial->Show(Tutorial::eTutorial::Prefab_Tutorial_Basic);
    }
}
