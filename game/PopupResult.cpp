/*
 * Fills the end-of-game popup from the board data and turns its button presses into actions.
 * InitPopup writes the scores, asks ShowRank for the leaderboard line, sets the ad button, starts
 * the result music and, as its last step, may show an interstitial. Two things can change the
 * popup later: a switch watcher and a rank listener, both holding handles rather than pointers
 * because they can outlive it. Message tells the buttons apart by object name, so those names must
 * match the popup's template.
 */
#include "game/PopupResult.h"

#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "engine/TypeRegistry.h"
#include "framework/PopupManager.h"
#include "framework/SceneDirector.h"
#include "framework/SoundManager.h"
#include "framework/base/Log.h"
#include "game/GameScene.h"
#include "game/Global.h"
#include "game/LinkOpener.h"
#include "game/PopupPause.h"
#include "game/PopupService.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "services/AdsIntegration.h"
#include "services/Leaderboard.h"
#include "services/Sender.h"
#include "services/ServiceHooks.h"
#include "toolkit/UIButton.h"
#include "toolkit/UILabel.h"
#include "toolkit/UISprite.h"

QD_REGISTER_COMPONENT(PopupResult)

namespace {
// A path or label that is missing from the template is logged and skipped, so the rest of the
// popup still fills in.
void SetLabel(GameObject* root, const char* path, const std::string& text) {
    GameObject* o = root->Find(path);
    UILabel* label = o ? o->GetComponent<UILabel>() : nullptr;
    if (label)
        label->SetText(text);
    else
        Log::Warning(std::string("PopupResult: no label ") + path);
}

void SetActive(GameObject* root, const char* path, bool active) {
    if (GameObject* o = root->Find(path)) o->SetActive(active);
}

// The store page of this platform (a setting).
std::string StorePageUrl() {
    return Settings::Get(Application::platform() == RuntimePlatform::IPhonePlayer ? "store.iosUrl"
                                                                                  : "store.androidUrl");
}
}  // namespace

// The first interstitialCount games are free, then one game in every interstitialTryCount is due.
// With 3 and 2, game 4 gives 1 % 2 = 1 and is not due, while games 5, 7 and 9 are. The zero check
// also keeps the modulo from dividing by zero.
bool PopupResult::IsInterstitialDue(int gameCount, int interstitialCount, int interstitialTryCount) {
    if (gameCount <= interstitialCount) return false;
    if (interstitialTryCount <= 0) return false;  // no period: never due
    return (gameCount - interstitialCount) % interstitialTryCount == 0;
}

void PopupResult::InitPopup(InGameData* data) {
    // Kept as a handle because "Share" reads the score later, when the board data may be gone.
    // Null data shows zeros and no record.
    _data = Handle<InGameData>(data);
    const int score = data ? data->_score : 0;
    const int highScore = data ? data->_highScore : 0;
    SetLabel(gameObject(), "HighScore", Format("[I]{0}[-]", Format("{0:N0}", highScore)));
    SetLabel(gameObject(), "Score", Format("[I]{0}[-]", Format("{0:N0}", score)));

    ShowRank();

    // Equalling the previous best counts as a record, a score of 0 does not. The comparison needs
    // _prevHighScore, since _highScore may already include this game.
    const bool newRecord = data && score > 0 && score >= data->_prevHighScore;
    SetActive(gameObject(), "Static", !newRecord);
    SetActive(gameObject(), "NewRecord", newRecord);

    SetAdsMenuOnoff(Global::Instance().profile().IsOn(PlayerProfile::eMenu::ad));
    // Registered once per popup, so a second InitPopup adds no second watcher. The callback's
    // result tells whether the popup is still alive.
    if (!_watchesSwitches) {
        _watchesSwitches = true;
        Global::Instance().WatchSwitches(
            [self = Handle<PopupResult>(this)](PlayerProfile::eMenu menu, bool isOn) {
                PopupResult* result = self.Get();
                if (result && menu == PlayerProfile::eMenu::ad) result->SetAdsMenuOnoff(isOn);
                return result != nullptr;
            });
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM(SoundManager::Sound::Result);

    // Only the interstitial follows, so each failed check can simply return. Anything that must
    // happen for players without advertisements belongs above this line.
    if (!Global::Instance().IsAds()) return;
    GameScene* scene = PopupService::CurrentGameScene();
    GameFactor* factor = scene ? scene->_gameFactor.Get() : nullptr;
    if (!factor) return;
    if (!IsInterstitialDue(Global::Instance().profile().GameCount(), factor->_interstitialCount,
                           factor->_interstitialTryCount))
        return;
    if (AdsIntegration* ads = AdsIntegration::Instance())
        if (ads->IsReady(AdsIntegration::AdsType::INTERSTIRIAL)) ads->ShowInterstitial();
}

// A rank below 1, or one larger than the player count, gives an empty text: 3 of 120 is shown, 5
// of 4 is not.
std::string PopupResult::RankText(int64_t rank, int64_t playerCount) {
    if (rank <= 0 || playerCount < rank) return "";
    return Format("Rank {0:N0} of {1:N0}", rank, playerCount);
}

void PopupResult::ShowRank() {
    GameObject* o = gameObject()->Find("Rank");
    UILabel* label = o ? o->GetComponent<UILabel>() : nullptr;
    if (!label) return;
    Leaderboard* board = Leaderboard::IsEnabled() ? Leaderboard::Instance() : nullptr;
    // Also clears the label when there is no rank yet, so text from the template does not show.
    label->SetText(board && board->HasRank() ? RankText(board->rank(), board->playerCount()) : "");
    if (!board || board->HasRank()) return;
    // The answer usually arrives while the popup is open.
    Handle<UILabel> weak(label);
    board->SetRankListener([weak](int64_t rank, int64_t playerCount) {
        if (UILabel* l = weak.Get()) l->SetText(RankText(rank, playerCount));
    });
}

// The button and its sprite each hold a sprite name, so both are changed together.
void PopupResult::SetAdsMenuOnoff(bool isOn) {
    GameObject* button = gameObject()->Find("Ad");
    if (!button) return;
    const std::string sprite = PopupPause::MenuSpriteName(PopupPause::eMenu::ad, isOn);
    if (auto* b = button->GetComponent<UIButton>()) b->normalSprite = sprite;
    if (auto* s = button->GetComponent<UISprite>()) s->SetSpriteName(sprite);
}

void PopupResult::Message(GameObject* btn) {
    if (!btn) return;
    const std::string& name = btn->name();
    if (name == "Close") {
        if (SoundManager* sound = SoundManager::Instance())
            sound->PlayBGM(SoundManager::Sound::BackgroundSound);
        // A second press while the scene is still fading out must not ask for another scene
        // change.
        if (!isReset) {
            isReset = true;
            OnReset();
        }
    } else if (name == "Review") {
        const std::string url = StorePageUrl();
        if (!LinkOpener::Open(url, url.empty() ? std::string("No store page is set")
                                               : "No browser could be opened.\nThe page is " + url))
            Log::Warning("PopupResult: the store page did not open");
    } else if (name == "Ad") {
        // With advertisements already off, the button does nothing.
        if (Global::Instance().IsAds()) PopupService::BuyNoAds();
    } else if (name == "Share") {
        InGameData* data = _data.Get();
        // The desktop has no share sheet: the text goes to the clipboard, and the player is told.
        const char* said = nullptr;
        // A completed share leaves the message null, so nothing is shown over it. If the board
        // data is gone, 0 is shared.
        switch (Sender::ShareTo(data ? data->_score : 0)) {
            case ShareSheet::Outcome::CopiedToClipboard:
                said = "Score copied to the clipboard";
                break;
            case ShareSheet::Outcome::Logged:
                said = "Score written to the log";
                break;
            case ShareSheet::Outcome::Failed:
                said = "Sharing is not available";
                break;
            case ShareSheet::Outcome::Shared:
                break;
        }
        if (said) ServiceHooks::ShowInstantMessage(said, 1.5f);
    }
}

// The scene change removes the popup with the old scene.
void PopupResult::OnReset() {
    SceneDirector::ChangeScene("Game", SceneDirector::LoadingType::FadeEffect);
}
