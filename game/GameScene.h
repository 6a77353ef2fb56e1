// The game scene: one load of the scene "Game" is one game. It passes the
// start gate, builds the in-game interface ("InGame/Prefab_UI") and the board
// (clipping -> rotation holder -> board), hands each board tap to the game's
// rules (GameRules) and plays what the rules decided: effects, the continue
// offer or the gray-out. Its parts by role:
//   game/GameScene.cpp         scene start, board, taps, gray-out, buttons
//   game/GameSceneEffects.cpp  effects and haptic feedback
//   game/GameSceneHud.cpp      labels and the queue display of upcoming blocks
//   game/GameSceneItems.cpp    item buttons and item use
//   game/GameSceneOffers.cpp   offers paid by a rewarded advertisement, result
//   game/GameSceneSave.cpp     the saved game: when it is written, resuming it
//   game/GameSceneReplay.cpp   the replay of the game: its seed, its record, its file
// The rules themselves (score, plays, out of plays) are in game/GameRules.h.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardManager.h"
#include "board/SavedGame.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "framework/SceneBase.h"
#include "game/GameReplayRecorder.h"
#include "game/GameRules.h"
#include "game/PlayerProfile.h"
#include "game/SavedGameSlot.h"
#include "platform/Haptics.h"
#include "toolkit/UIGrid.h"
#include "toolkit/UILabel.h"
#include "toolkit/UISprite.h"

class Block;
class GameFactor;
class InAppPurchase;
class InGameData;

class GameScene : public SceneBase {
    QD_COMPONENT(GameScene)
  public:
    // The queue display's slide time and stagger.
    static inline float _spareEffectTime = 0.08f;
    static inline float _spareEffectDelayTime = 0.02f;
    // Item buttons unlocked (by PlayerProfile::eItem); recomputed at each game start.
    static inline bool isItemOn[4] = {false, false, false, false};

    static constexpr int kTermsVersion = 1;
    // The director's current scene when it is the game scene; null otherwise.
    static GameScene* Current();
    static constexpr float kInitSceneDelay = 0.1f;
    static constexpr float kEnterSceneDelay = 0.3f;
    static constexpr float kBannerDelay = 5.0f;
    // Half the widest score bubble at the top of its grow animation (200 wide, scale 1.45).
    static constexpr float kScoreFxHalfWidth = 150.0f;
    static constexpr float kHeartFlightTime = 0.6f;
    static constexpr float kHeartStagger = 0.2f;
    // The heart's arc height, in units of half the design height (the flight runs in world space).
    static constexpr float kHeartHeight = 0.27f;
    static constexpr float kWorldUnit = 640.0f;
    static constexpr float kGrayAlpha = 0.8235294f;
    static constexpr float kGrayTime = 1.8f;
    // Stand-in for the result popup: the next game starts this long after the gray-out.
    static constexpr float kNextGameDelay = 1.0f;
    // The counter beside the plays: taps made in this game and the blocks' level.
    static constexpr const char* kLevelFormat = "Taps {0} \u00b7 Lv.{1}";

    // Scene operations of the framework's scene base.
    void InitScene() override;
    void EnterScene() override;
    // The application goes to the background: the game in progress is saved.
    void PauseScene() override;
    void ResumeScene() override;
    bool AndroidBackButton() override { return true; }
    // The back key skips the tutorial page on screen (the help stops).
    bool CloseOverlay() override;

    void InvokeInitScene();
    void InvokeEnterScene() {}
    void InitGame();
    void InvokeInitBoard();
    void InitBoard();

    void BoardDelegate(int index, int score, const BoardManager::BlockList* heartBlock, int playCount);
    void RefillDelegate(float refillTime);
    void FirstEndDropDelegate();
    void InvokeFirstEndDrop();
    bool IsFirstEndDrop() const { return _isFirstEndDrop; }

    // ---- Interface (game/GameSceneHud.cpp) ----
    void UpdateUI();
    void UpdatePlayCount();
    void ClearSpare();
    void InitSpare();
    void UpdateSpare();
    void DestroySpare();

    // The gray-out: the toolkit's alpha tween darkens the board, then the result popup opens.
    // The game ends: the screen darkens over kGrayTime, then the result opens.
    // `atOnce`: dark at once and the result with it (the continue offer, which
    // already held the screen, was declined or ran out).
    void SetGray(bool atOnce = false);
    void OnGray();
    void EndGray();

    void Message(GameObject* btn);
    void ShowBanner();

    // ---- Effects (game/GameSceneEffects.cpp) ----
    void PlayCountLostEffect();
    void ShakeBoard();
    void GroupClearEffects(const Block& block, int score);
    // The flights of the hearts of a cleared group; returns how many fly.
    int HeartFlights(const BoardManager::BlockList& heartBlocks);
    void ScoreEffectEnd(GameObject* obj);
    // A flying heart arrived: the counter shows the play its clear gave.
    void HeartEffect(GameObject* obj, int userData1, int userData2);

    // ---- Offers and the result popup (game/GameSceneOffers.cpp, offers area) ----
    // The continue offer when the plays run out; the result popup at the end of the gray-out.
    void OpenContinuePopup();
    void OpenResultPopup();
    void StartNextGame();
    // Which offer the first settle makes (draws the special chance's random number).
    using FirstEndDropOffer = GameRules::FirstEndDropOffer;
    FirstEndDropOffer ChooseFirstEndDropOffer();
    void OpenFirstEndDropOffer();
    // Grants of the offers.
    void ContinueGame();
    void SpecialChanceGame();
    void AdItemChanceGame();
    void InvokeAdItemChanceGame(GameObject* obj);
    // ---- end of the offers area ----

    // ---- The saved game (game/GameSceneSave.cpp) ----
    // Writes the game in progress: the board value and the high scores (a
    // game that has ended, or one not yet dealt, keeps the last save as it is).
    void SaveGame();
    bool CanSaveGame() const;
    // The one place a tap the board value took is recorded: the counters
    // follow the value and the game after the tap is saved.
    void OnTapAccepted(int index);
    // The counters shown (InGameData) follow the board value's.
    void SyncCounters();
    // The player's stored switches, counters and item stock (the session's profile).
    static PlayerProfile& profile();
    // A new game replaces the saved one; a finished game leaves none.
    static void DropSavedGame();
    // Reads and checks the saved game for this start; false (dropped, logged) when there is none fit to play.
    bool LoadSavedGame();
    bool IsResuming() const { return _resume.has_value(); }
    void OnApplicationQuit() override;
    // ---- end of the saved game ----

    // ---- The replay of the game (game/GameSceneReplay.cpp) ----
    // A new game: its seed is chosen, the rules' random numbers start from it
    // and its record starts empty.
    void StartReplay();
    // A resumed game continues the record of its save (a save without one:
    // this game leaves no replay, and the log says so).
    void ResumeReplay(const SavedGame& saved);
    // The game has ended: its replay becomes LastReplay and is written into
    // the data folder's "replays/".
    void FinishReplay();
    // The replay of the game that ended in this scene (for the leaderboard's
    // submission); null while it runs, or when it leaves none.
    const Replay* LastReplay() const { return _lastReplay ? &*_lastReplay : nullptr; }
    const GameReplayRecorder& replayRecorder() const { return _replay; }
    // ---- end of the replay ----

    // ---- Item buttons and item use (game/GameSceneItems.cpp) ----
    // Unlock state at game start from the high score stored before this game.
    void UpdateItemUI();
    // Unlocks, during the game, the items the current high score reaches.
    void CheckOpenItemUI();
    // The "_on"/"_off" sprites and the stock labels ("Max" at the limit).
    void UpdateUsedItemUI();
    // The one place an item the board value took is recorded (counters, save).
    void ItemUsed(PlayerProfile::eItem item);
    // Opens the item's confirmation when it is unused, unlocked and in stock; false otherwise.
    bool OpenItemPopup(PlayerProfile::eItem item);
    // True when the item may be used now (unused in this game, unlocked, in stock).
    bool CanUseItem(PlayerProfile::eItem item) const;
    void ItemRefreshGame();
    void ItemMakeBigBlockGame();
    void ItemBreakLockGame();
    void ItemHeartPlusGame();
    void InvokeItemMakeBigBlockGame(GameObject* obj);
    void InvokeItemBreakLockGame(GameObject* obj);
    // The interface's button "Item/<name>", or null.
    GameObject* ItemButton(PlayerProfile::eItem item) const;
    // ---- end of the item block ----

    // The object under the scene root that holds effects in board coordinates, and so on.
    GameObject* sceneRoot() const { return _sceneRoot.Get(); }
    UILabel* scoreLabel() const { return _score.Get(); }
    UILabel* highScoreLabel() const { return _highScore.Get(); }
    UILabel* playCountLabel() const { return _playCount.Get(); }
    UILabel* levelLabel() const { return _level.Get(); }
    UILabel* addPointLabel() const { return _addPoint.Get(); }
    UIGrid* spareGrid() const { return _spareGrid.Get(); }
    GameObject* grayObject() const { return _objGray.Get(); }
    GameObject* mainUI() const { return _mainUI.Get(); }
    BoardManager* boardManager() const { return _boardManager.Get(); }
    bool IsGrayRunning() const { return isGray; }
    const GameRules& rules() const { return _rules; }

    void Awake() override;
    void Serialize(FieldArchive& ar) override;

    Handle<InGameData> _inGameData;
    Handle<InAppPurchase> _iap;  // the purchase component; starts the store by itself
    Handle<BoardManager> _boardManager;
    Handle<GameFactor> _gameFactor;
    Handle<GameObject> _mainUI;
    Handle<GameObject> _boardFxRoot;
    Handle<GameObject> _fxRoot;
    Handle<UILabel> _score;
    Handle<UILabel> _highScore;
    Handle<GameObject> _playCountFx;
    Handle<UILabel> _playCount;
    Handle<UILabel> _level;
    Handle<GameObject> _heartFinishObject;
    Handle<UILabel> _addPoint;
    Handle<UIGrid> _spareGrid;
    std::vector<GameObject*> _spareScratch;  // DestroySpare's list, kept for its capacity
    Handle<GameObject> _objGray;
    bool isGray = false;
    bool _isFirstEndDrop = false;

  private:
    GameObject* MakeFxLayer(const char* name, const glm::vec3& pos, int depth);
    // An effect template of "InGame/Fx/" under `parent`; null (logged once per name) when missing.
    GameObject* SpawnEffect(const std::string& name, GameObject* parent);
    // Moves an effect sideways so that `halfWidth` either side of it stays on screen.
    static void KeepOnScreen(GameObject* fx, float halfWidth);
    void RouteButtons(GameObject* ui);
    void Haptic(Haptics::HapticType kind);

    // Puts the saved game on the board just made (instead of a new fill).
    void ResumeBoard();

    GameRules _rules;
    GameReplayRecorder _replay;
    SavedGameSlot _saveSlot;
    std::optional<Replay> _lastReplay;
    // The saved game this start resumes, until its board is made.
    std::optional<SavedGame> _resume;
    // The game ended (the gray-out) or was reset: nothing more is saved.
    bool _gameEnded = false;
    Handle<GameObject> _sceneRoot;
    bool _sceneStarted = false;
    Handle<UISprite> _graySprite;
    // The "+N" over the play counter while hearts keep arriving.
    Handle<GameObject> _plusFx;
    int _plusCount = 0;
    // Plays of hearts granted at their group's clear and still flying to the
    // counter: the counter shows them as each one lands.
    int _heartsInFlight = 0;
};
