/*
 * Runs one game from scene load to result, as a chain of delayed calls and callbacks. InitScene
 * builds the components, InvokeInitScene starts the services and passes the agreement and
 * tutorial, InitGame makes the counters and interface, and InitBoard makes or resumes the board.
 * From then on a tap comes back twice: first through OnTapAccepted, which records it, then through
 * BoardDelegate, which shows it and may end the game through SetGray and OnGray. Later steps test
 * their handles again, because the objects may be gone by the time they run. _isFirstEndDrop keeps
 * the buttons shut until the first settle is answered, and _gameEnded marks a game that must not
 * be saved again.
 */
#include "game/GameScene.h"

#include <algorithm>
#include <string>

#include "board/Block.h"
#include "board/BoardClipping.h"
#include "board/BoardRotation.h"
#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "data/ResManager.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Atlas.h"
#include "engine/audio/AudioListener.h"
#include "framework/PopupManager.h"
#include "framework/SceneDirector.h"
#include "framework/base/Option.h"
#include "game/GameBoardFeedback.h"
#include "game/GameItem.h"
#include "game/GameServiceHooks.h"
#include "game/GameSound.h"
#include "game/Global.h"
#include "game/HouseAdView.h"
#include "game/HoverGroup.h"
#include "game/KeyboardPlay.h"
#include "game/PopupAgreement.h"
#include "game/PopupPause.h"
#include "game/Tutorial.h"
#include "game/TutorialPacer.h"
#include "platform/Platform.h"
#include "services/AdsIntegration.h"
#include "services/AnalyticsAgentIntegration.h"
#include "services/AnalyticsIntegration.h"
#include "services/AppPlatformManager.h"
#include "services/InAppPurchase.h"
#include "services/Leaderboard.h"
#include "toolkit/BoxCollider.h"
#include "toolkit/Tweens.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIGrid.h"
#include "toolkit/UILabel.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UISprite.h"

namespace {
// Returns null with a warning when the interface, the path or the component is missing, so an
// incomplete template costs one label or grid and not the whole start. Callers keep the result in
// a handle and must test it before use.
template <class T>
T* FindPart(GameObject* ui, const char* path) {
    GameObject* o = ui ? ui->Find(path) : nullptr;
    T* t = o ? o->GetComponent<T>() : nullptr;
    if (!t) Debug::LogWarning(std::string("GameScene: the interface has no ") + T::kTypeName + " at " + path);
    return t;
}

// What the board asks of this game: the pause flag, whether the first settle
// is still unanswered, the tutorial pages of special blocks, and the board's
// sounds, haptics and templates.
BoardHost BoardHostFor(Handle<GameScene> self) {
    // The callbacks that need the scene capture its handle instead of a raw pointer, so a call
    // that comes after the scene has gone finds null and does nothing.
    BoardHost host;
    host.isPaused = [] { return Global::Instance()._gamePause; };
    host.isFirstEndDropPending = [self] {
        GameScene* s = self.Get();
        return s && !s->IsFirstEndDrop();
    };
    host.onSpecialBlockPlaced = [](const BlockData& block) { Tutorial::ShowForBlock(block); };
    host.onTapAccepted = [self](int index) {
        if (GameScene* s = self.Get()) s->OnTapAccepted(index);
    };
    // A new game is dealt from the seed its replay names, so the replay plays the same game.
    host.dealSeed = [self]() -> std::optional<uint32_t> {
        // No value is returned unless a recording is running, which leaves the choice of seed to
        // the board. StartReplay must therefore have run before the board deals.
        const GameScene* s = self.Get();
        if (!s || !s->replayRecorder().recording()) return std::nullopt;
        return s->replayRecorder().seed();
    };
    host.feedback = std::make_shared<GameBoardFeedback>();
    return host;
}
}  // namespace

// ---------------------------------------------------------------- scene start

void GameScene::Awake() {
    SceneBase::Awake();
    // InitScene can be reached from here or by a direct call. _sceneStarted lets the first one
    // through and turns the second into a no-op, so components are not added twice.
    if (!_sceneStarted) InitScene();
}

GameScene* GameScene::Current() {
    return dynamic_cast<GameScene*>(SceneDirector::GetCurScene());
}

void GameScene::InitScene() {
    if (_sceneStarted) return;
    _sceneStarted = true;
    SceneBase::InitSceneStart();
    GameObject* root = GameObject::FindRoot("Root");
    // A root that is already marked destroyed is treated as absent, so nothing is built under an
    // object about to disappear.
    GameObject* factorObject = root && !root->IsDestroyed() ? root->Find("GameFactor") : nullptr;
    GameFactor* factor = factorObject ? factorObject->GetComponent<GameFactor>() : nullptr;
    if (!factor) {
        // A scene component outside its scene (no "Root" with tuning values): nothing to run.
        Debug::LogWarning("GameScene: no \"Root/GameFactor\" in the scene; the game does not start");
        // The early exit still closes the pair opened by InitSceneStart.
        SceneBase::InitSceneEnd();
        return;
    }
    GameServiceHooks::Install();
    HouseAdView::Install();
    Global::Instance().Init();
    _sceneRoot = root;
    _gameFactor = factor;
    // The counters must exist before Bind hands them to the rules, and InitGame gives up if either
    // they or the tuning values are missing.
    _inGameData = gameObject()->AddComponent<InGameData>();
    _rules.Bind(_inGameData.Get(), factor);
    _iap = gameObject()->AddComponent<InAppPurchase>();
    // These helpers may already sit on the scene object, so each is added only when it is not
    // found.
    if (!gameObject()->GetComponent<KeyboardPlay>()) gameObject()->AddComponent<KeyboardPlay>();
    if (!gameObject()->GetComponent<HoverGroup>()) gameObject()->AddComponent<HoverGroup>();
    if (!gameObject()->GetComponent<TutorialPacer>()) gameObject()->AddComponent<TutorialPacer>();
    GameSound::LoadSound();
    Invoke(&GameScene::InvokeInitScene, kInitSceneDelay);
    SceneBase::InitSceneEnd();
}

PlayerProfile& GameScene::profile() {
    return Global::Instance().profile();
}

void GameScene::InvokeInitScene() {
    // Every service is optional: a null instance is skipped and the start goes on without it.
    if (AnalyticsIntegration* a = AnalyticsIntegration::Instance()) a->Initialize();
    if (AppPlatformManager* p = AppPlatformManager::Instance()) p->Init();
    if (AnalyticsAgentIntegration* a = AnalyticsAgentIntegration::Instance()) a->Initialize();
    if (AdsIntegration* ads = AdsIntegration::Instance()) ads->Init();
    Leaderboard::StartIfEnabled();
    // Music starts even with the sound switched off; the zero volume is what keeps it silent.
    AudioListener::SetVolume(profile().IsOn(PlayerProfile::eMenu::sound) ? 1.0f : 0.0f);
    GameSound::PlayBackgroundMusic();

    // A player with no stored answer reads as 0, which is below version 1, so the agreement opens.
    // Raising kTermsVersion asks everyone with a lower stored version again.
    if (Option::GetOption(std::string_view("ServicesPolicy"), short(0)) < kTermsVersion) {
        // The agreement popup continues the start once both terms are accepted.
        if (PopupManager* popups = PopupManager::Instance())
            if (auto* agreement = popups->Show<PopupAgreement>(PopupManager::PopupAnimation::Open, true)) {
                agreement->InitPopup(kTermsVersion);
                return;
            }
        Debug::LogError("GameScene: the agreement popup did not open; starting without it");
    }
    // Reached when the terms are already accepted or the popup failed to open. A player who has
    // finished the basic tutorial goes straight into the game.
    if (Tutorial::IsClear(Tutorial::eTutorial::Prefab_Tutorial_Basic)) {
        InitGame();
        return;
    }
    Tutorial* tutorial = Tutorial::Instance();
    // A page that opens calls InitGame when it closes; a page that cannot open must not stop the game.
    if (!tutorial || !tutorial->Show(Tutorial::eTutorial::Prefab_Tutorial_Basic)) InitGame();
}

void GameScene::EnterScene() {
    SceneBase::EnterSceneStart();
    Invoke(&GameScene::InvokeEnterScene, kEnterSceneDelay);
    SceneBase::EnterSceneEnd();
}

bool GameScene::CloseOverlay() {
    // Returns true only when a page was really skipped, so the caller can tell whether the key was
    // used up.
    Tutorial* tutorial = Tutorial::Find();
    return tutorial && tutorial->Skip();
}

// Entered directly from InvokeInitScene or when the tutorial page closes. It replaces any
// interface and effect layers left from an earlier call, then schedules the board, which is not
// there yet when this returns.
void GameScene::InitGame() {
    GameFactor* factor = _gameFactor.Get();
    InGameData* data = _inGameData.Get();
    if (!factor || !data) return;
    // Closes the buttons and reports the first settle as pending until InvokeFirstEndDrop sets the
    // flag again.
    _isFirstEndDrop = false;
    _gameEnded = false;
    // Fresh counters come first, so that the high scores of a resumed game overwrite them below
    // and not the other way round.
    _rules.StartGame(profile().HighScore());
    // A saved game continues (it was counted when it began); otherwise this is a new game.
    if (LoadSavedGame()) {
        // The stored high score may have risen after the save was written (a
        // quit or kill right after a scoring tap): the resumed game shows,
        // beats and unlocks items by the higher of the two.
        data->_highScore = std::max(_resume->highScore, profile().HighScore());
        // Taken as saved, without the comparison above: with 900 in the save and 1200 in the
        // profile, _highScore becomes 1200 while this field keeps the save's own value.
        data->_prevHighScore = _resume->prevHighScore;
    } else {
        profile().AddGameCount(1);
        // Must come before the delayed board start, because the deal asks the recorder for its
        // seed.
        StartReplay();
    }

    if (GameObject* old = _boardFxRoot.Get()) GameObject::Destroy(old);
    _boardFxRoot = MakeFxLayer("BoardFxRoot", glm::vec3(360.0f, -640.0f, 0.0f), 100);
    if (GameObject* old = _fxRoot.Get()) GameObject::Destroy(old);
    // One depth step above the board's effects, so the two layers keep a fixed order.
    _fxRoot = MakeFxLayer("FxRoot", glm::vec3(0.0f), 101);

    if (GameObject* old = _mainUI.Get()) GameObject::Destroy(old);
    GameObject* ui = ResManager::GetObject_Inst("InGame/", "Prefab_UI", _sceneRoot.Get());
    if (!ui) Debug::LogError("GameScene: the interface template InGame/Prefab_UI cannot be made");
    // May be null. The lookups below then warn and leave their handles empty, and the game goes on
    // without an interface.
    _mainUI = ui;
    RouteButtons(ui);

    _score = FindPart<UILabel>(ui, "Score");
    _addPoint = FindPart<UILabel>(ui, "Score/AddPoint");
    _highScore = FindPart<UILabel>(ui, "HighScore");
    _playCountFx = ui ? ui->Find("PlayCount") : nullptr;
    _playCount = FindPart<UILabel>(ui, "PlayCount/CountLabel");
    _heartFinishObject = ui ? ui->Find("PlayCount/Heart") : nullptr;
    _level = FindPart<UILabel>(ui, "Level/CountLabel");
    _spareGrid = FindPart<UIGrid>(ui, "Spare/Grid");
    ClearSpare();

    UpdateUI();
    UpdateItemUI();
    UpdateUsedItemUI();
    // The wait comes from the tuning values. InitBoard reads _resume only after it, so a loaded
    // save has to stay in place until then.
    Invoke(&GameScene::InvokeInitBoard, factor->_initBoardDelayTime);
}

void GameScene::RouteButtons(GameObject* ui) {
    if (ui) SceneDirector::BuildButtonMessage(ui, this, &GameScene::Message);
}

// ---------------------------------------------------------------- board

void GameScene::InvokeInitBoard() {
    InitBoard();
    // ResumeScene ignores every return to the application until this is set.
    Global::Instance()._isStartedGame = true;
    Invoke(&GameScene::ShowBanner, kBannerDelay);
}

void GameScene::InitBoard() {
    // The board's objects are built once. A later call reuses them and only passes the current
    // counters, effect root and callbacks to the board again.
    if (!_boardManager) {
        GameObject* clipping = GameObject::Create("BoardClipping", _sceneRoot.Get());
        clipping->AddComponent<BoardClipping>();
        GameObject* rotation = GameObject::Create("BoardRotation", clipping);
        rotation->AddComponent<BoardRotation>();

        GameObject* gray = GameObject::Create("gray", clipping);
        // Stays inactive during play and is switched on by SetGray.
        gray->SetActive(false);
        UISprite* sprite = gray->AddComponent<UISprite>();
        auto atlas = AssetCast<Atlas>(ResManager::GetAtlas("InGame/Block/", "Prefab_Battle_Block"));
        sprite->SetAtlas(atlas);
        sprite->SetSpriteName("effect_block_eraser");
        sprite->SetType(UISprite::Type::Sliced);
        sprite->SetColor(glm::vec4(0.0f, 0.0f, 0.0f, 0.0f));
        // Sprite and collider are far larger than the board, so the darkened area shows no edge.
        sprite->SetDimensions(10000, 10000);
        sprite->SetDepth(10);
        BoxCollider* box = gray->AddComponent<BoxCollider>();
        box->size = glm::vec3(10000.0f, 10000.0f, 1.0f);
        sprite->SetAutoResizeBoxCollider(true);
        _objGray = gray;
        _graySprite = sprite;
        // The gray-out's fade, idle until the plays run out; made now so that
        // it runs in the frame the gray-out starts.
        gray->AddComponent<TweenAlpha>()->SetEnabled(false);

        GameObject* boardObject = GameObject::Create("Board", rotation);
        _boardManager = boardObject->AddComponent<BoardManager>();
    }
    BoardManager* board = _boardManager.Get();
    // Captured by value in each callback, for the same reason as in BoardHostFor.
    Handle<GameScene> self(this);
    board->InitBoard(
        _inGameData.Get(), _boardFxRoot.Get(),
        [self](int index, int score, const BoardManager::BlockList* heartBlock, int playCount) {
            if (GameScene* s = self.Get()) s->BoardDelegate(index, score, heartBlock, playCount);
        },
        [self](float refillTime) {
            if (GameScene* s = self.Get()) s->RefillDelegate(refillTime);
        },
        [self] {
            if (GameScene* s = self.Get()) s->FirstEndDropDelegate();
        },
        BoardHostFor(self));
    // The saved board takes the place of a new deal, so the reset below must not run after it.
    if (_resume) {
        ResumeBoard();
        return;
    }
    // The order matters: the counters and the queue display both follow the board, so it is reset
    // before either is brought up to date.
    board->ClearBoard();
    SyncCounters();
    InitSpare();
}

void GameScene::FirstEndDropDelegate() {
    SaveGame();  // the new deal, once it has come down
    if (GameFactor* factor = _gameFactor.Get())
        Invoke(&GameScene::InvokeFirstEndDrop, factor->_firstEndDropDelayTime);
}

void GameScene::InvokeFirstEndDrop() {
    // Opened while the first settle still counts as pending, so interface buttons are ignored
    // until the offer has been chosen. Setting the flag first would let them through before it.
    OpenFirstEndDropOffer();
    _isFirstEndDrop = true;
}

void GameScene::RefillDelegate(float refillTime) {
    // The queue display waits for the refill time given by the board, so that it moves on with the
    // falling blocks and not ahead of them.
    Invoke(&GameScene::UpdateSpare, refillTime);
}

// Only shows the tap: effects, the end of the plays and the labels. Changing counters here would
// count the tap twice.
void GameScene::BoardDelegate(int index, int score, const BoardManager::BlockList* heartBlock,
                              int /*playCount*/) {
    BoardManager* board = _boardManager.Get();
    InGameData* data = _inGameData.Get();
    if (!board || !data || !_gameFactor) return;
    // The value has played the tap already (OnTapAccepted took its counters); this shows it.
    const BoardResult& result = board->lastResult();
    // May be null when no block is found at the index, so the branches below test it before
    // reading its type.
    Block* block = board->FindBlock(index);
    // The cases exclude each other: a tap that spent a play shows the loss and not a clear,
    // whatever block lies at the index.
    if (result.spentPlay) {
        PlayCountLostEffect();
        if (result.playsOut) {
            const GameRules::PlaysEnd end = _rules.OutOfPlays([] {
                // Asked at the moment the plays run out, not earlier, so the offer is made only if
                // an advertisement can be shown now. A missing service counts as not ready.
                AdsIntegration* ads = AdsIntegration::Instance();
                return ads && ads->IsReady(AdsIntegration::AdsType::REWARD);
            });
            if (end == GameRules::PlaysEnd::OfferContinue)
                OpenContinuePopup();
            else
                SetGray();
        }
        // Six plays left does not shake the board; five down to zero does, including the tap that
        // ends the game.
        if (data->_playCount <= GameRules::kShakePlayCount) ShakeBoard();
    } else if (block && block->_blockData._type == BlockData::Type::Normal) {
        GroupClearEffects(*block, score);
    } else if (block && block->_blockData._type == BlockData::Type::Star) {
        if (const GameFactor* factor = _gameFactor.Get())
            Haptic(static_cast<Haptics::HapticType>(factor->_vibrationBigStar));
    }
    // The hearts' plays are the player's since the clear; the flights only show them coming.
    if (heartBlock) _heartsInFlight += HeartFlights(*heartBlock);
    UpdateUI();
}

// ---------------------------------------------------------------- gray-out

void GameScene::SetGray(bool atOnce) {
    // A second call during the fade is ignored, which keeps the running fade and its single result
    // popup.
    if (isGray) return;
    isGray = true;
    // Set before the save is dropped, so that a later SaveGame cannot write the finished game
    // back.
    _gameEnded = true;
    DropSavedGame();
    GameObject* gray = _objGray.Get();
    if (!gray) {
        // No board yet: nothing to darken, the game ends at once.
        OnGray();
        return;
    }
    // The immediate form takes its final darkness here. The other starts clear, so that no dark
    // frame shows before the fade.
    if (UISprite* sprite = _graySprite.Get())
        sprite->SetColor(glm::vec4(0.0f, 0.0f, 0.0f, atOnce ? kGrayAlpha : 0.0f));
    gray->SetActive(true);
    if (atOnce) {
        OnGray();
        return;
    }
    TweenAlpha* fade = TweenAlpha::Begin(gray, kGrayTime, kGrayAlpha);
    // Replaces the starting value chosen by Begin, so the fade runs from clear to about 0.82 over
    // 1.8 seconds whatever alpha the sprite had.
    fade->from = 0.0f;
    Handle<GameScene> self(this);
    fade->SetOnFinished([self] {
        if (GameScene* s = self.Get()) s->OnGray();
    });
}

void GameScene::OnGray() {
    // The flag covers only the darkening, not the dark screen: the gray object stays visible
    // behind the result until EndGray hides it. _gameEnded stays set.
    isGray = false;
    OpenResultPopup();
}

void GameScene::EndGray() {
    GameObject* gray = _objGray.Get();
    if (!gray) return;
    // The fade is stopped before the object is hidden, so it does not carry on when the object is
    // shown again.
    if (TweenAlpha* fade = gray->GetComponent<TweenAlpha>()) fade->SetEnabled(false);
    if (gray->activeSelf()) gray->SetActive(false);
}

void GameScene::StartNextGame() {
    // The next game comes from loading the scene again, which gives it new components and counters
    // instead of resetting these.
    SceneDirector::ChangeScene("Game", SceneDirector::LoadingType::FadeEffect);
}

// ---------------------------------------------------------------- buttons, banner, resume

void GameScene::Message(GameObject* btn) {
    // Presses before the first settle is answered are dropped, not queued.
    if (!_isFirstEndDrop || !btn) return;
    const std::string& name = btn->name();
    if (name == "Pause") {
        // Raised before the popup opens, because the board reads this flag through its host and
        // must already be still.
        Global::Instance()._gamePause = true;
        PopupManager* popups = PopupManager::Instance();
        auto* pause = popups ? popups->Show<PopupPause>(PopupManager::PopupAnimation::Open, true) : nullptr;
        if (pause)
            pause->InitPopup();
        else
            Global::Instance()._gamePause = false;  // no popup to close it again: keep the board playable
        return;
    }
    // The item is filled in by the name test and is read only when that succeeds; names of other
    // buttons fall through and do nothing.
    if (PlayerProfile::eItem item; GameItem::FromButtonName(name, item)) {
        // A locked, used or empty item does nothing.
        OpenItemPopup(item);
        return;
    }
}

void GameScene::ShowBanner() {
    AdsIntegration* ads = AdsIntegration::Instance();
    // Tried once for each board start: if the banner is not ready at this moment, nothing here
    // asks again.
    if (profile().IsOn(PlayerProfile::eMenu::ad) && ads && ads->IsReady(AdsIntegration::AdsType::BANNER))
        ads->ShowBanner();
}

void GameScene::ResumeScene() {
    if (!Global::Instance()._isStartedGame) return;
    AdsIntegration* ads = AdsIntegration::Instance();
    // A return while the advertisement flag is set is not added to the count, so watching one does
    // not bring the next one closer.
    if (!ads || !ads->_isAds) profile().AddResumeCount(1);
    const GameFactor* factor = _gameFactor.Get();
    if (!factor) return;
    const int r = profile().ResumeCount();
    const int c = factor->_interstitialResumeCount;
    const int t = factor->_interstitialResumeTryCount;
    // With a count of 3 and a step of 2, returns 1 to 4 show nothing and 5, 7 and 9 pass. A step
    // of zero or less turns this off and also keeps the remainder from dividing by zero.
    if (r <= c || t <= 0 || (r - c) % t != 0) return;
    // The count has already moved on by now, so a turn missed because of loading or an unready
    // advertisement is not made up on the next return.
    if (profile().IsOn(PlayerProfile::eMenu::ad) && !Global::IsLoading() && ads &&
        ads->IsReady(AdsIntegration::AdsType::INTERSTIRIAL))
        ads->ShowInterstitial();
}

void GameScene::Serialize(FieldArchive& ar) {
    // Only the interface handle and two flags go through the archive. The game in progress is kept
    // separately by SaveGame.
    ar.Field("_mainUI", _mainUI);
    ar.Field("isGray", isGray);
    ar.Field("_isFirstEndDrop", _isFirstEndDrop);
}

QD_REGISTER_COMPONENT(GameScene)
