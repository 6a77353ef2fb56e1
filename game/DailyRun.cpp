/*
 * Carries one daily deal from the button to the result popup. The deal crosses the scene change in
 * Global's _nextDaily, because the component that will hold it is added only once the new scene
 * asks through Begin. Begin moves the deal into the component, Start puts up the tag, and Finish
 * keeps the best, picks an outcome and may send the score. The reply to a sent score arrives
 * through a callback that changes the same outcome fields and rewrites the popup's line.
 */
#include "game/DailyRun.h"

#include <glm/glm.hpp>

#include "board/InGameData.h"
#include "data/ResManager.h"
#include "engine/Debug.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "framework/DefaultFocus.h"
#include "framework/MsgBox.h"
#include "framework/SceneDirector.h"
#include "game/GameScene.h"
#include "game/Global.h"
#include "game/PopupResult.h"
#include "services/Leaderboard.h"
#include "toolkit/UILabel.h"
#include "toolkit/UISprite.h"

QD_REGISTER_COMPONENT(DailyRun)

namespace {
// The tag sits in the free corner left of the high score, above the board.
constexpr glm::vec3 kTagPosition{-272.0f, 612.0f, 0.0f};
// The tag's text uses the next depth up, so it draws over its own panel.
constexpr int kTagDepth = 6;

// Null when the root, the child or its label is absent, so callers skip a text the popup does not
// have.
UILabel* LabelAt(GameObject* root, const char* path) {
    GameObject* o = root ? root->Find(path) : nullptr;
    return o ? o->GetComponent<UILabel>() : nullptr;
}

void MakeTag(GameObject* ui) {
    if (!ui || ui->Find(DailyRun::kTagName)) return;
    GameObject* tag = GameObject::Create(DailyRun::kTagName, ui);
    tag->transform().localPosition = kTagPosition;
    auto* back = tag->AddComponent<UISprite>();
    ResManager::SetAtlas(back, "Common/", "Prefab_Common_UI");
    back->SetSpriteName("hud_panel");
    back->SetType(UISprite::Type::Sliced);
    back->SetDimensions(128, 44);
    back->SetDepth(kTagDepth);
    back->SetColor({1.0f, 0.78f, 0.30f, 1.0f});
    GameObject* text = GameObject::Create("Label", tag);
    auto* label = text->AddComponent<UILabel>();
    ResManager::SetFont(label, "Font/", "Global_Dynamic");
    label->SetFontSize(26);
    label->SetDimensions(120, 36);
    label->SetAlignment(UILabel::Alignment::Center);
    label->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    label->SetEffect(UILabel::Effect::Outline, {0.35f, 0.18f, 0.05f, 0.9f}, {2, 2});
    label->SetDepth(kTagDepth + 1);
    label->SetText(DailyRun::kTagText);
}

// These names are the "outcome" values of Dump, so a driver or test that compares them depends on
// their spelling.
const char* OutcomeName(DailyRun::Outcome outcome) {
    switch (outcome) {
        case DailyRun::Outcome::Local:
            return "local";
        case DailyRun::Outcome::Sending:
            return "sending";
        case DailyRun::Outcome::Scored:
            return "scored";
        case DailyRun::Outcome::PlayedAlready:
            return "playedAlready";
        case DailyRun::Outcome::Refused:
            return "refused";
        case DailyRun::Outcome::NotSent:
            return "notSent";
    }
    return "";
}
}  // namespace

void DailyRun::Ask() {
    MsgBox* boxes = MsgBox::Instance();
    // With no message box manager there is nothing to ask with, so the press itself counts as a
    // yes.
    if (!boxes) {
        StartToday();
        return;
    }
    GameObject* box =
        boxes->Show(MsgBox::MSGBOXTYPE::MsgBox_Two, kQuestion, [](GameObject* shown, GameObject* btn) {
            // The answer is read before the box closes, since the button is part of it. A null
            // button counts as a no.
            const bool yes = btn && btn->name() == "Yes";
            if (MsgBox* owner = MsgBox::Find()) owner->Close(shown);
            if (yes) StartToday();
        });
    if (!box) return;
    boxes->ChangeLabelButton(box, "Play", "Cancel");
    DefaultFocus::Set(box, "Close");  // Enter must not throw the game away
}

void DailyRun::StartToday() {
    // The game in progress gives way to the daily one.
    GameScene::DropSavedGame();
    DailyGame::Fetch([](const DailyGame::Deal& deal) {
        // The answer may come after the player has set off another scene change. That change wins,
        // and the deal is not armed, or the next game to call Begin would take it.
        if (SceneDirector* director = SceneDirector::Find(); director && director->IsChangeScene()) return;
        // Armed before the scene change, as Begin in the new scene looks for it here.
        Global::Instance()._nextDaily = deal;
        // The pause flag lives in Global and would outlast the scene change if it stayed set.
        Global::Instance()._gamePause = false;
        SceneDirector::ChangeScene("Game", SceneDirector::LoadingType::FadeEffect);
    });
}

DailyRun* DailyRun::Begin(GameScene& scene) {
    // A reference, so the reset below empties Global's own slot and not a copy.
    std::optional<DailyGame::Deal>& armed = Global::Instance()._nextDaily;
    if (!armed) return nullptr;
    DailyRun* run = scene.gameObject()->GetComponent<DailyRun>();
    if (!run) run = scene.gameObject()->AddComponent<DailyRun>();
    run->_deal = *armed;
    // A deal is good for one game: the next Begin finds the slot empty and returns null.
    armed.reset();
    Debug::Log("Daily: the game of " + run->_deal.date + " on seed " + std::to_string(run->_deal.seed) +
               (run->_deal.online ? " (the server's deal)" : " (the local deal of the date)"));
    return run;
}

DailyRun* DailyRun::Of(const GameScene& scene) {
    return scene.gameObject() ? scene.gameObject()->GetComponent<DailyRun>() : nullptr;
}

void DailyRun::Start() {
    if (GameScene* scene = gameObject()->GetComponent<GameScene>()) MakeTag(scene->mainUI());
}

std::string DailyRun::OutcomeText(Outcome outcome, int64_t rank, int64_t playerCount) {
    switch (outcome) {
        case Outcome::Local:
            return "Daily challenge, kept on this device";
        case Outcome::Sending:
            return "Daily challenge: sending the score...";
        case Outcome::Scored:
            // The rank is shown only when it fits the count: 3 of 120 is printed, while rank 3
            // with a count of 2, or a rank of 0, falls back to the plain text.
            return rank > 0 && playerCount >= rank ? Format("Daily rank {0:N0} of {1:N0}", rank, playerCount)
                                                   : "Daily challenge: scored";
        case Outcome::PlayedAlready:
            return "Played already today: this one is not scored";
        case Outcome::Refused:
            return "Daily challenge: the server did not take this score";
        case Outcome::NotSent:
            return "Daily challenge: the score could not be sent";
    }
    return "";
}

void DailyRun::Finish(GameScene& scene, PopupResult* popup) {
    // Only the first call counts; a repeat would submit the same score again.
    if (_finished) return;
    _finished = true;
    const int64_t score = scene._inGameData ? scene._inGameData->_score : 0;
    // Kept before the best is read back, so the best shown already includes this game. With 900
    // kept, a score of 1200 gives a new best of 1200, while 700 gives no new best and shows 900.
    const bool newBest = DailyGame::KeepBest(_deal.date, score);
    const int64_t best = DailyGame::Best(_deal.date);

    Leaderboard* board = Leaderboard::IsEnabled() ? Leaderboard::Instance() : nullptr;
    if (popup) {
        GameObject* root = popup->gameObject();
        // The popup speaks of the day: its title, and its best in place of the high score.
        if (UILabel* title = LabelAt(root, "TitleBar/Title")) title->SetText(kResultTitle);
        if (UILabel* title = LabelAt(root, "Static/Best")) title->SetText(kBestTitle);
        if (UILabel* high = LabelAt(root, "HighScore"))
            high->SetText(Format("[I]{0}[-]", Format("{0:N0}", best)));
        // "Static" and "NewRecord" take turns: exactly one of them is switched on for a result.
        if (GameObject* o = root->Find("Static")) o->SetActive(!newBest);
        if (GameObject* o = root->Find("NewRecord")) o->SetActive(newBest);
        // Held through a handle, because the popup can be gone by the time the reply wants to
        // write here.
        _resultLine = LabelAt(root, "Rank");
        // A rank of the main board from an earlier game must not land on this line.
        if (board) board->SetRankListener(nullptr);
    }

    const Replay* replay = scene.LastReplay();
    // Tested before the replay, so a game that was never meant for the server is reported as local
    // even when it has no replay.
    if (!board || !_deal.online) {
        _outcome = Outcome::Local;
    } else if (!replay) {
        _outcome = Outcome::NotSent;
        Debug::LogWarning("Daily: the game of " + _deal.date + " left no replay; its score is not sent");
    } else {
        // Set before the call, so that a reply given during SubmitDaily is not overwritten with
        // "sending".
        _outcome = Outcome::Sending;
        // The reply can outlive the scene, so the callback holds a handle to the run and its own
        // copy of the date. The log line needs only the date and is written even when the run is
        // gone.
        Handle<DailyRun> self(this);
        const std::string date = _deal.date;
        board->SubmitDaily(
            date, score, replay->ToJson(), [self, date](int state, int64_t rank, int64_t count) {
                DailyRun* run = self.Get();
                if (state == Leaderboard::kStateDailyPlayed)
                    Debug::Log("Daily: " + date + " was played already; this attempt is not scored");
                if (!run) return;
                run->_rank = rank;
                run->_playerCount = count;
                // The order decides: "played already" wins whatever the rank, then a positive rank
                // means scored. Without a rank, a negative state such as -1 means the score was
                // not sent, and what remains is a refusal.
                run->_outcome = state == Leaderboard::kStateDailyPlayed ? Outcome::PlayedAlready
                                : rank > 0                              ? Outcome::Scored
                                : state < 0                             ? Outcome::NotSent
                                                                        : Outcome::Refused;
                run->ShowOutcome();
            });
    }
    Debug::Log(Format("Daily: {0} ended with {1}, the day's best is {2}", _deal.date, score, best));
    // Shows the outcome known so far; the callback writes the line again when the reply comes.
    ShowOutcome();
}

void DailyRun::ShowOutcome() {
    // Without a line, because there was no popup or it has closed, the outcome is still kept for
    // Dump.
    if (UILabel* line = _resultLine.Get()) line->SetText(OutcomeText(_outcome, _rank, _playerCount));
}

nlohmann::json DailyRun::Dump() {
    GameScene* scene = GameScene::Current();
    const DailyRun* run = scene ? Of(*scene) : nullptr;
    // Becomes a JSON null, not an empty object.
    if (!run) return nullptr;
    return {{"date", run->_deal.date},
            {"seed", run->_deal.seed},
            {"online", run->_deal.online},
            {"outcome", OutcomeName(run->_outcome)},
            {"best", DailyGame::Best(run->_deal.date)}};
}
