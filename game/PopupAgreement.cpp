/*
 * Shows the two terms texts and lets play begin once both boxes are ticked. InitPopup completes
 * the texts, scrolls them to the start and sets the check marks and the signs for hidden lines.
 * Presses arrive in Message, which flips a tick or asks about quitting, and with both ticks set
 * stores the policy version, closes the popup and starts the game or the basic tutorial.
 * LateUpdate keeps the signs in step with scrolling.
 */
#include "game/PopupAgreement.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "framework/DefaultFocus.h"
#include "framework/MsgBox.h"
#include "framework/PopupManager.h"
#include "framework/SceneDirector.h"
#include "framework/base/Option.h"
#include "game/GameScene.h"
#include "game/PopupService.h"
#include "game/Tutorial.h"
#include "services/Leaderboard.h"
#include "toolkit/UILabel.h"
#include "toolkit/UIScrollView.h"

QD_REGISTER_COMPONENT(PopupAgreement)

void PopupAgreement::InitPopup(int16_t policyVersion) {
    _policyVersion = policyVersion;
    // The leaderboard line is added only while the leaderboard is enabled, so the terms name the
    // server address just when scores can go there.
    if (Leaderboard::IsEnabled())
        if (GameObject* text = gameObject()->Find("Terms2/Text"))
            if (auto* label = text->GetComponent<UILabel>())
                label->SetText(label->text() + LeaderboardPrivacyLine(Leaderboard::ServerAddress()));
    // A blank line at the end keeps the last line clear of the view's soft bottom edge
    // when the text is scrolled to its end.
    for (const char* path : {"Terms1/Text", "Terms2/Text"})
        if (GameObject* text = gameObject()->Find(path))
            if (auto* label = text->GetComponent<UILabel>(); label && !label->text().ends_with("\n"))
                label->SetText(label->text() + "\n");
    // The reset comes after the text changes above, so each view starts from its text at full
    // length.
    for (const char* terms : {"Terms1", "Terms2"})
        if (GameObject* view = gameObject()->Find(terms))
            if (auto* scroll = view->GetComponent<UIScrollView>()) scroll->ResetPosition();
    ButtonUpdate();
    UpdateMoreSigns();
}

// Scrolling happens outside this class, so the position has to be polled.
void PopupAgreement::LateUpdate() {
    UpdateMoreSigns();
}

void PopupAgreement::UpdateMoreSigns() {
    static const char* const kNames[2][2] = {{"Terms1", "Terms1More"}, {"Terms2", "Terms2More"}};
    for (int i = 0; i < 2; ++i) {
        // The handles are looked up once and kept; a part that is not found is looked for again on
        // the next call.
        if (!_views[i]) _views[i] = gameObject()->Find(kNames[i][0]);
        if (!_moreSigns[i]) _moreSigns[i] = gameObject()->Find(kNames[i][1]);
        GameObject* view = _views[i].Get();
        GameObject* more = _moreSigns[i].Get();
        auto* scroll = view ? view->GetComponent<UIScrollView>() : nullptr;
        // Leaving before _shownAt is written means that a pair still lacking a part gets its first
        // real update once both are there.
        if (!scroll || !more) continue;
        // Only when the text moved: a popup at rest does no work.
        const glm::vec3 at = view->transform().localPosition;
        // _shownAt starts at -1e9, far from a real position, so the first pass counts as a move
        // and sets the sign even for a text that was never scrolled.
        if (at == _shownAt[i]) continue;
        _shownAt[i] = at;
        more->SetActive(scroll->HasContentBelow());
    }
}

std::string PopupAgreement::LeaderboardPrivacyLine(const std::string& address) {
    return "\n6. Online leaderboard: after each game, your score and a random player id made by this "
           "installation (no device identifier) are sent to " +
           address + ", which answers with your rank.";
}

void PopupAgreement::ButtonUpdate() {
    if (GameObject* check = gameObject()->Find("Agree1/cb/check")) check->SetActive(_agree1);
    if (GameObject* check = gameObject()->Find("Agree2/cb/check")) check->SetActive(_agree2);
}

void PopupAgreement::AskDecline() {
    MsgBox* boxes = MsgBox::Instance();
    // One box at a time: a second press on the X while a box is open does nothing.
    if (!boxes || (boxes->CheckOpenPopup())) return;
    GameObject* box =
        boxes->Show(MsgBox::MSGBOXTYPE::MsgBox_Two, kDeclineQuestion, [](GameObject* shown, GameObject* b) {
            // A missing button counts as going back, so quitting takes an explicit "Yes". The
            // callback captures nothing and does not depend on this popup still being alive.
            const bool quit = b && b->name() == "Yes";
            if (MsgBox* owner = MsgBox::Find()) owner->Close(shown);
            if (quit) Application::Quit();
        });
    if (!box) return;
    boxes->ChangeLabelButton(box, "Quit", "Back");
    // Focus starts on the button that goes back, so a stray Enter does not quit.
    DefaultFocus::Set(box, "Close");
}

void PopupAgreement::Close() {
    if (PopupManager* manager = PopupManager::Find())
        manager->Close(gameObject(), PopupManager::PopupAnimation::Close);
}

void PopupAgreement::Message(GameObject* btn) {
    if (!btn) return;
    if (btn->name() == "Close") {
        // Declining needs an answer the player sees: play needs the agreement, so
        // the choice is to quit or to go back to the terms (as they were).
        AskDecline();
        return;
    }
    // The button is recognised by its parent, as each check box sits inside its own "Agree1" or
    // "Agree2" object.
    const GameObject* parent = btn->parent();
    if (parent && parent->name() == "Agree1") {
        _agree1 = !_agree1;
        ButtonUpdate();
    } else if (parent && parent->name() == "Agree2") {
        _agree2 = !_agree2;
        ButtonUpdate();
    }
    // The second tick itself starts play; there is no separate confirm button. Ticking Agree1
    // alone stops here, and ticking Agree2 after it goes on.
    if (!_agree1 || !_agree2) return;

    // The version is stored before the scene is looked up, so the agreement is kept even when the
    // game scene is not the current one.
    Option::SetOption(Option::OptionType::ServicesPolicy, _policyVersion);
    GameScene* scene = PopupService::CurrentGameScene();
    if (!scene) return;
    Close();
    if (Tutorial::IsClear(Tutorial::eTutorial::Prefab_Tutorial_Basic)) {
        scene->InitGame();
    } else if (Tutorial* tutorial = Tutorial::Instance()) {
        tutorial->Show(Tutorial::eTutorial::Prefab_Tutorial_Basic);
    }
}
