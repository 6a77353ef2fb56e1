// Game scene: the offers paid by a rewarded advertisement (the continue when
// the plays run out, the special chance or the ad item chance at the first
// settle), their grants, and the result popup at the end of the gray-out.
#include <algorithm>
#include <string>

#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "board/core/Replay.h"
#include "engine/Debug.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "framework/PopupManager.h"
#include "framework/SoundManager.h"
#include "game/DailyRun.h"
#include "game/EffectPlay.h"
#include "game/GameScene.h"
#include "game/OfferAds.h"
#include "game/OfferItems.h"
#include "game/PopupAdItemChance.h"
#include "game/PopupContinue.h"
#include "game/PopupGiftItemGet.h"
#include "game/PopupResult.h"
#include "game/PopupSpecialChance.h"
#include "services/Leaderboard.h"

namespace {
template <class T>
T* ShowPopup() {
    PopupManager* manager = PopupManager::Instance();
    T* popup = manager ? manager->Show<T>(PopupManager::PopupAnimation::Open, true) : nullptr;
    if (!popup) Debug::LogError(std::string("GameScene: the popup ") + T::kTypeName + " cannot be opened");
    return popup;
}
}  // namespace

// ---------------------------------------------------------------- first settle

GameScene::FirstEndDropOffer GameScene::ChooseFirstEndDropOffer() {
    const GameFactor* factor = _gameFactor.Get();
    const InGameData* data = _inGameData.Get();
    if (!factor || !data || !OfferAds::IsRewardedReady() || DailyRun::Of(*this))
        return FirstEndDropOffer::None;
    return GameRules::ChooseFirstEndDropOffer(*factor, *data, profile().GameCount());
}

void GameScene::OpenFirstEndDropOffer() {
    switch (ChooseFirstEndDropOffer()) {
        case FirstEndDropOffer::SpecialChance:
            if (auto* popup = ShowPopup<PopupSpecialChance>()) popup->InitPopup(_gameFactor.Get());
            break;
        case FirstEndDropOffer::AdItemChance:
            if (auto* popup = ShowPopup<PopupAdItemChance>())
                popup->InitPopup(_gameFactor.Get(), _inGameData.Get());
            break;
        case FirstEndDropOffer::None:
            break;
    }
}

// ---------------------------------------------------------------- continue

void GameScene::OpenContinuePopup() {
    if (DailyRun::Of(*this)) {
        SetGray();  // the day's deal is the same for everyone: no continue
        return;
    }
    if (auto* popup = ShowPopup<PopupContinue>()) {
        popup->InitPopup(_inGameData.Get());
        return;
    }
    SetGray();  // no offer to show: the game ends as if it was declined
}

void GameScene::ContinueGame() {
    BoardManager* board = _boardManager.Get();
    if (!board || !board->Continue()) return;
    _replay.Continue();
    _gameEnded = false;
    SyncCounters();
    UpdateUI();
    EndGray();
    SaveGame();
}

// ---------------------------------------------------------------- chances

void GameScene::SpecialChanceGame() {
    BoardManager* board = _boardManager.Get();
    if (!_inGameData || !board) return;
    const int plays = std::max(_inGameData->_specialChancePlayCount, 0);
    board->GrantPlays(plays);
    _replay.Plays(plays);
    SyncCounters();
    UpdateUI();
    SaveGame();
}

void GameScene::AdItemChanceGame() {
    GameObject* fx = SpawnEffect("Prefab_GiftBoxFx", _fxRoot.Get());
    if (!fx) {
        // The gift was paid for: without its effect the gift popup opens at once.
        InvokeAdItemChanceGame(nullptr);
        return;
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySE("SE_GiftBox");
    Handle<GameScene> self(this);
    EffectPlay::Play(fx, "Fx_GiftBoxFx", [self](GameObject* obj) {
        if (GameScene* s = self.Get())
            s->InvokeAdItemChanceGame(obj);
        else if (obj)
            GameObject::Destroy(obj);
    });
}

void GameScene::InvokeAdItemChanceGame(GameObject* obj) {
    if (auto* popup = ShowPopup<PopupGiftItemGet>()) popup->InitPopup(_gameFactor.Get(), _inGameData.Get());
    if (obj) GameObject::Destroy(obj);
}

// ---------------------------------------------------------------- result

void GameScene::OpenResultPopup() {
    FinishReplay();
    DailyRun* daily = DailyRun::Of(*this);
    if (!daily && Leaderboard::IsEnabled())
        if (Leaderboard* board = Leaderboard::Instance())
            // The server replays the game and keeps the score it computes.
            board->SubmitScore(_inGameData ? _inGameData->_score : 0,
                               _lastReplay ? _lastReplay->ToJson() : nlohmann::json());
    if (auto* popup = ShowPopup<PopupResult>()) {
        popup->InitPopup(_inGameData.Get());
        if (daily) daily->Finish(*this, popup);
        return;
    }
    if (daily) daily->Finish(*this, nullptr);
    // Without its template the next game starts after a short pause, so play never stalls.
    Debug::Log(Format("GameScene: game over with score {0}; the next game starts",
                      _inGameData ? _inGameData->_score : 0));
    Invoke(&GameScene::StartNextGame, kNextGameDelay);
}
