// Game scene: the saved game. The game in progress is the board value plus
// the high scores; it is written after every action the game accepts (a tap,
// an item, a continue, the special chance, a new deal), when the application
// goes to the background and when it quits, and the next start resumes it
// instead of a new game, shown at rest. Play goes on while a save is written
// off the main thread; going to the background and quitting wait until the
// save is on the disk. A game that ends (the gray-out) or is reset leaves no
// save behind.
#include <algorithm>
#include <string>

#include "board/BoardManager.h"
#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "board/SavedGame.h"
#include "engine/Debug.h"
#include "framework/SavedGameStore.h"
#include "game/DailyRun.h"
#include "game/GameScene.h"
#include "game/Global.h"
#include "game/OfferAds.h"

bool GameScene::CanSaveGame() const {
    const BoardManager* board = _boardManager.Get();
    // A daily game is not kept: it would come back as a normal one.
    return _inGameData && board && board->hasValue() && !DailyRun::Of(*this) && !_gameEnded && !isGray &&
           !_resume && Global::Instance()._isStartedGame;
}

void GameScene::SaveGame() {
    if (!CanSaveGame()) return;
    const BoardCore& board = _boardManager->core();
    // Taps counted: the player's own play is behind this save.
    const bool played = board.counters().countedTaps > 0;
    // Copied into the slot's saved game and turned into text on the writer thread.
    _saveSlot.Save(board, _inGameData->_highScore, _inGameData->_prevHighScore, _boardManager->dealtCount(),
                   _replay, played);
}

void GameScene::SyncCounters() {
    if (InGameData* data = _inGameData.Get())
        if (const BoardManager* board = _boardManager.Get(); board && board->hasValue())
            data->SyncFrom(board->core());
}

void GameScene::OnTapAccepted(int index) {
    _replay.Tap(index);
    SyncCounters();
    UpdateUI();  // raises the high score the save keeps
    SaveGame();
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
    SavedGame saved;
    const GameFactor* factor = _gameFactor.Get();
    saved.board = BoardCore::Arranged(factor ? factor->CoreTuningOf() : CoreTuning{}, 1, {});
    std::string error;
    if (!SavedGame::FromJson(*document, saved, error)) {
        Debug::LogWarning("Saved game: " + store.FilePath() + " is not a game to resume (" + error +
                          "); it is dropped and a new game starts");
        store.Drop();
        return false;
    }
    Debug::Log("Saved game: resuming the game with score " + std::to_string(saved.board.counters().score) +
               " and " + std::to_string(saved.board.counters().plays) + " plays left");
    _resume = std::move(saved);
    return true;
}

void GameScene::ResumeBoard() {
    BoardManager* board = _boardManager.Get();
    const SavedGame saved = std::move(*_resume);
    _resume.reset();
    if (!board || !board->ShowValue(saved.board, saved.dealt)) {
        Debug::LogWarning("Saved game: it does not fit this board; it is dropped and a new game starts");
        SavedGameStore::InDataFolder().Drop();
        profile().AddGameCount(1);
        StartReplay();
        _rules.StartGame(profile().HighScore());
        UpdateUI();
        UpdateItemUI();
        UpdateUsedItemUI();
        if (board) board->ClearBoard();
        InitSpare();
        return;
    }
    SyncCounters();
    ResumeReplay(saved);
    InitSpare();
    UpdateUI();
    CheckOpenItemUI();
    UpdateUsedItemUI();
    // The first settle was answered when the game began: its buttons work at once.
    _isFirstEndDrop = true;
    if (_inGameData && _inGameData->_playCount <= 0) {
        // Saved as the last play was spent: what follows it comes again.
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
