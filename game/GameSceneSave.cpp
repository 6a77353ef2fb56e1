// Game scene: the saved game. The game in progress is written after each
// settle of the board and whenever its counters change at rest, when the
// application goes to the background and when it quits; the next start
// resumes it instead of a new game. Play goes on while a settle's save is
// written off the main thread; going to the background and quitting wait
// until the save is on the disk. A game that ends (the gray-out) or is
// reset leaves no save behind.
#include <string>

#include "board/Block.h"
#include "board/BoardManager.h"
#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "board/SavedGame.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "framework/SavedGameStore.h"
#include "game/DailyRun.h"
#include "game/GameScene.h"
#include "game/Global.h"
#include "game/OfferAds.h"
#include "game/PopupPause.h"

bool GameScene::CanSaveGame() const {
    const BoardManager* board = _boardManager.Get();
    // A daily game is not kept: it would come back as a normal one.
    return _inGameData && board && !DailyRun::Of(*this) && !_gameEnded && !isGray && !_resume &&
           Global::Instance()._isStartedGame && board->IsAtRest();
}

void GameScene::SaveGame() {
    if (!CanSaveGame()) return;
    SavedGame saved;
    _boardManager->SaveState(saved);
    _inGameData->SaveCounters(saved.counters);
    if (Engine::HasCurrent()) saved.random = Engine::Current().random().State();
    if (const std::optional<Replay> replay = _replay.Snapshot(saved.counters.score))
        saved.replay = replay->ToJson();
    // Taps counted: a settle of the player's own play is behind this save.
    const bool played = saved.counters.accumPlayCount > 0;
    _restSave = saved;
    _pendingTaps.clear();
    // Turned into text on the writer thread: the snapshot is plain data.
    SavedGameStore::InDataFolder().WriteInBackground([saved = std::move(saved)] { return saved.ToJson(); },
                                                     played);
}

void GameScene::OnTapAccepted(int index) {
    _replay.Tap(index);
    if (!_restSave || _gameEnded || isGray || _resume) return;
    if (_pendingTaps.size() >= SavedGame::kMaxPendingTaps) return;  // the next rest writes a whole save
    _pendingTaps.push_back(index);
    SavedGame saved = *_restSave;
    saved.pendingTaps = _pendingTaps;
    // A tap of the player's own is behind this save.
    SavedGameStore::InDataFolder().WriteInBackground([saved = std::move(saved)] { return saved.ToJson(); },
                                                     true);
}

void GameScene::InvokeReplayTap() {
    BoardManager* board = _boardManager.Get();
    if (_replayTaps.empty() || !board || _gameEnded) {
        _replayTaps.clear();
        return;
    }
    // The board takes a tap once nothing is clearing or dropping and no popup holds the game.
    if (board->boardState() == BoardManager::BoardState::None && !board->IsPaused() && _isFirstEndDrop) {
        const int index = _replayTaps.front();
        _replayTaps.erase(_replayTaps.begin());
        Block* block = board->FindBlock(index);
        const bool tappable = block && block->_blockData._active && !block->_blockData._isDrop &&
                              block->_blockData._iceBlockCount <= 0;
        if (!tappable) {
            Debug::LogWarning(
                "Saved game: a tap made after the last rest does not fit the board again (cell " +
                std::to_string(index) + "); the game goes on from here");
            _replayTaps.clear();
            return;
        }
        block->OnTouch();
    }
    if (!_replayTaps.empty()) Invoke(&GameScene::InvokeReplayTap, kReplayTapStep);
}

void GameScene::DropSavedGame() {
    // The game on screen is over too: nothing it does until the scene goes brings the save back.
    if (GameScene* scene = Current()) scene->_gameEnded = true;
    SavedGameStore::InDataFolder().Drop();
}

bool GameScene::LoadSavedGame() {
    _resume.reset();
    const SavedGameStore store = SavedGameStore::InDataFolder();
    std::optional<nlohmann::json> document = store.Read();
    if (!document) return false;
    // The board is always 8 x 8 (BoardManager::InitBoard).
    SavedGame saved;
    std::string error;
    if (!SavedGame::FromJson(*document, 8, 8, GameFactor::_maxLevel, saved, error)) {
        Debug::LogWarning("Saved game: " + store.FilePath() + " is not a game to resume (" + error +
                          "); it is dropped and a new game starts");
        store.Drop();
        return false;
    }
    Debug::Log("Saved game: resuming the game with score " + std::to_string(saved.counters.score) + " and " +
               std::to_string(saved.counters.playCount) + " plays left");
    _resume = std::move(saved);
    return true;
}

void GameScene::ResumeBoard() {
    BoardManager* board = _boardManager.Get();
    const SavedGame saved = std::move(*_resume);
    _resume.reset();
    if (!board || !board->RestoreState(saved)) {
        Debug::LogWarning("Saved game: it does not fit this board; it is dropped and a new game starts");
        SavedGameStore::InDataFolder().Drop();
        PopupPause::AddGameCount(1);
        StartReplay();
        _rules.StartGame(Global::Instance().StoredHighScore());
        UpdateUI();
        UpdateItemUI();
        UpdateUsedItemUI();
        if (board) board->ClearBoard();
        InitSpare();
        return;
    }
    if (Engine::HasCurrent()) Engine::Current().random().SetState(saved.random);
    ResumeReplay(saved);
    _restSave = saved;
    _restSave->pendingTaps.clear();
    _pendingTaps.clear();
    _replayTaps = saved.pendingTaps;
    InitSpare();
    UpdateUI();
    CheckOpenItemUI();
    UpdateUsedItemUI();
    // The first settle was answered when the game began: its buttons work at once.
    _isFirstEndDrop = true;
    if (!_replayTaps.empty()) {
        Debug::Log("Saved game: making again the " + std::to_string(_replayTaps.size()) +
                   " taps after its last rest");
        Invoke(&GameScene::InvokeReplayTap, kReplayTapStep);
    } else if (_inGameData && _inGameData->_playCount <= 0) {
        // Saved while the last play was spent: what follows it comes again.
        if (_rules.OutOfPlays([] { return OfferAds::IsRewardedReady(); }) ==
            GameRules::PlaysEnd::OfferContinue)
            OpenContinuePopup();
        else
            SetGray();
    }
}

void GameScene::PauseScene() {
    SaveGame();
    SavedGameStore::InDataFolder().WaitForWrite();
}

void GameScene::OnApplicationQuit() {
    SaveGame();
    SavedGameStore::InDataFolder().WaitForWrite();
}
