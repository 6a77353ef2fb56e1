// Game scene: the saved game. The game in progress is written after each
// settle of the board and whenever its counters change at rest, when the
// application goes to the background and when it quits; the next start
// resumes it instead of a new game. Play goes on while a settle's save is
// written off the main thread; going to the background and quitting wait
// until the save is on the disk. A game that ends (the gray-out) or is
// reset leaves no save behind.
#include <string>

#include "board/BoardManager.h"
#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "board/SavedGame.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "framework/SavedGameStore.h"
#include "game/GameScene.h"
#include "game/Global.h"
#include "game/OfferAds.h"
#include "game/PopupPause.h"

bool GameScene::CanSaveGame() const {
    const BoardManager* board = _boardManager.Get();
    return _inGameData && board && !_gameEnded && !isGray && !_resume && Global::Instance()._isStartedGame &&
           board->IsAtRest();
}

void GameScene::SaveGame() {
    if (!CanSaveGame()) return;
    SavedGame saved;
    _boardManager->SaveState(saved);
    _inGameData->SaveCounters(saved.counters);
    if (Engine::HasCurrent()) saved.random = Engine::Current().random().State();
    // Taps counted: a settle of the player's own play is behind this save.
    const bool played = saved.counters.accumPlayCount > 0;
    // Turned into text on the writer thread: the snapshot is plain data.
    SavedGameStore::InDataFolder().WriteInBackground([saved = std::move(saved)] { return saved.ToJson(); },
                                                     played);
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
        _rules.StartGame(Global::Instance().StoredHighScore());
        UpdateUI();
        UpdateItemUI();
        UpdateUsedItemUI();
        if (board) board->ClearBoard();
        InitSpare();
        return;
    }
    if (Engine::HasCurrent()) Engine::Current().random().SetState(saved.random);
    InitSpare();
    UpdateUI();
    CheckOpenItemUI();
    UpdateUsedItemUI();
    // The first settle was answered when the game began: its buttons work at once.
    _isFirstEndDrop = true;
    if (_inGameData && _inGameData->_playCount <= 0) {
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
