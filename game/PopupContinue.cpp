/*
 * Runs the continue offer as a countdown that ends in one of two ways. Close declines and starts
 * the gray-out; OnContinueGame closes the popup and continues the game. Both set _isClosed, so
 * whichever comes first shuts out the other. An accepted advertisement request sets _isAds, which
 * stops the countdown while the result is on its way through AdsCallback.
 */
#include "game/PopupContinue.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/InGameData.h"
#include "engine/Debug.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "framework/SoundManager.h"
#include "game/GameScene.h"
#include "game/OfferAds.h"
#include "toolkit/UILabel.h"

QD_REGISTER_COMPONENT(PopupContinue)

namespace {
UILabel* FindLabel(GameObject* root, const char* path) {
    GameObject* o = root->Find(path);
    UILabel* label = o ? o->GetComponent<UILabel>() : nullptr;
    if (!label) Debug::LogWarning(std::string("PopupContinue: the template has no label ") + path);
    return label;
}
}  // namespace

void PopupContinue::InitPopup(InGameData* data) {
    _data = data;
    _time = kCountdownTime;
    // Without this label Update returns early, so the popup does not count down or decline by
    // itself.
    _timeLabel = FindLabel(gameObject(), "Time");
    if (UILabel* score = FindLabel(gameObject(), "Score"))
        score->SetText(Format("[I]{0}[-]", Format("{0:N0}", data ? data->_score : 0)));
    _isAds = false;
    UpdateTime();
}

void PopupContinue::UpdateTime() {
    const int whole = static_cast<int>(_time);  // the integer part, towards zero
    _nTime = whole < 0 ? 0 : whole;
    if (UILabel* label = _timeLabel.Get()) label->SetText(std::to_string(_nTime));
}

void PopupContinue::Update() {
    if (_isAds || !_timeLabel || _time <= 0.0f) return;
    _time -= Time::deltaTime();
    // The fraction is the time left until the shown number changes: 4.3 gives 0.3.
    Time::KeepAwake(std::max(0.0f, _time - std::floor(_time)));
    if (_time <= 0.0f) {
        Close();
    } else if (static_cast<int>(_time) != _nTime) {
        UpdateTime();
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySE("SE_Countdown");
    }
}

void PopupContinue::Close() {
    if (_isClosed) return;
    _isClosed = true;
    _time = 0.0f;
    OfferAds::ClosePopup(gameObject());
    if (GameScene* scene = OfferAds::CurrentGameScene()) scene->SetGray(true);  // the result at once
}

void PopupContinue::Message(GameObject* btn) {
    if (!btn || _isClosed) return;
    const std::string& name = btn->name();
    if (name == "Close") {
        Close();
    } else if (name == "Ads") {
        if (!OfferAds::IsRewardedReady()) return;
        GameScene* scene = OfferAds::CurrentGameScene();
        InGameData* data = scene ? scene->_inGameData.Get() : nullptr;
        // Checked before the advertisement, so the player does not watch one with no continue
        // left: with one allowed and one used, 1 >= 1 ends here.
        if (!data || data->_accumContinueCount >= data->_continueCount) return;
        // A refused request leaves _isAds false, and the countdown goes on.
        if (OfferAds::ShowRewarded(this)) _isAds = true;
    }
}

void PopupContinue::AdsCallback(int isShow) {
    // 0 (not watched) and 2 (mediation not started) grant nothing; the popup stays.
    if (isShow == 1) Invoke(&PopupContinue::OnContinueGame, kGrantDelay);
}

void PopupContinue::OnContinueGame() {
    // The player can still press "Close" during the grant delay; the decline then stands and the
    // game is not continued.
    if (_isClosed) return;
    GameScene* scene = OfferAds::CurrentGameScene();
    if (!scene) return;
    _isClosed = true;
    OfferAds::ClosePopup(gameObject());
    scene->ContinueGame();
}
