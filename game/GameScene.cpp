#include "game/GameScene.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "board/Block.h"
#include "board/BlockCollector.h"
#include "board/BoardClipping.h"
#include "board/BoardRotation.h"
#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "board/Shaking.h"
#include "board/SpareBlockDestroy.h"
#include "board/TweenJump.h"
#include "data/ResManager.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/FieldArchive.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Atlas.h"
#include "engine/audio/AudioListener.h"
#include "framework/Option.h"
#include "framework/PopupManager.h"
#include "framework/SceneDirector.h"
#include "game/EffectPlay.h"
#include "game/GameItem.h"
#include "game/GameSound.h"
#include "game/Global.h"
#include "game/PopupAgreement.h"
#include "game/PopupPause.h"
#include "game/Tutorial.h"
#include "platform/Platform.h"
#include "services/AdsIntegration.h"
#include "services/AnalyticsAgentIntegration.h"
#include "services/AnalyticsIntegration.h"
#include "services/AppPlatformManager.h"
#include "services/InAppPurchase.h"
#include "toolkit/BoxCollider.h"
#include "toolkit/Tweens.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIGrid.h"
#include "toolkit/UILabel.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UISprite.h"

namespace {
// The scene base of the framework may or may not have the bracketing calls and
// the director its scene change and button routing; use them when present.
template <class B>
void CallInitSceneStart(B& base) {
    if constexpr (requires { base.B::InitSceneStart(); }) base.B::InitSceneStart();
}
template <class B>
void CallInitSceneEnd(B& base) {
    if constexpr (requires { base.B::InitSceneEnd(); }) base.B::InitSceneEnd();
}
template <class B>
void CallEnterSceneStart(B& base) {
    if constexpr (requires { base.B::EnterSceneStart(); }) base.B::EnterSceneStart();
}
template <class B>
void CallEnterSceneEnd(B& base) {
    if constexpr (requires { base.B::EnterSceneEnd(); }) base.B::EnterSceneEnd();
}
template <class D>
void ChangeToScene(const std::string& name) {
    if constexpr (requires { D::ChangeScene(name, D::LoadingType::FadeEffect); })
        D::ChangeScene(name, D::LoadingType::FadeEffect);
    else
        SceneManager::LoadSceneAsync(name);
}

// Every button under `ui` calls `handler` with its own object.
template <class D>
void RouteButtonsTo(GameObject* ui, GameScene* scene) {
    if constexpr (requires { D::BuildButtonMessage(ui, scene, &GameScene::Message); }) {
        D::BuildButtonMessage(ui, scene, &GameScene::Message);
    } else {
        Handle<GameScene> self(scene);
        std::vector<UIButton*> buttons;
        ui->GetComponentsInChildren(buttons, true);
        for (UIButton* b : buttons) {
            Handle<GameObject> btn(b->gameObject());
            b->onClick.clear();
            b->AddOnClick([self, btn] {
                if (GameScene* s = self.Get()) s->Message(btn.Get());
            });
        }
    }
}

template <class T>
T* FindPart(GameObject* ui, const char* path) {
    GameObject* o = ui ? ui->Find(path) : nullptr;
    T* t = o ? o->GetComponent<T>() : nullptr;
    if (!t) Debug::LogWarning(std::string("GameScene: the interface has no ") + T::kTypeName + " at " + path);
    return t;
}

void DestroyChildren(GameObject* parent) {
    if (!parent) return;
    // Detached at once so nothing counts them any more; destroyed at the end of the frame.
    while (parent->childCount() > 0) {
        GameObject* child = parent->GetChild(parent->childCount() - 1);
        child->SetParent(nullptr);
        GameObject::Destroy(child);
    }
}

void SetLabel(const Handle<UILabel>& label, const std::string& text) {
    if (UILabel* l = label.Get(); l && l->text() != text) l->SetText(text);
}

const char* Grade(int score, const GameFactor* factor) {
    if (score <= factor->_scoreNormal) return "Normal";
    if (score > factor->_scoreGood) return "Great";
    return "Good";
}
}  // namespace

// ---------------------------------------------------------------- scene start

void GameScene::Awake() {
    SceneBase::Awake();
    if (!_sceneStarted) InitScene();
}

GameScene* GameScene::Current() {
    return dynamic_cast<GameScene*>(SceneDirector::GetCurScene());
}

void GameScene::InitScene() {
    if (_sceneStarted) return;
    _sceneStarted = true;
    CallInitSceneStart<SceneBase>(*this);
    GameObject* root = GameObject::FindRoot("Root");
    GameObject* factorObject = root && !root->IsDestroyed() ? root->Find("GameFactor") : nullptr;
    GameFactor* factor = factorObject ? factorObject->GetComponent<GameFactor>() : nullptr;
    if (!factor) {
        // A scene component outside its scene (no "Root" with tuning values): nothing to run.
        Debug::LogWarning("GameScene: no \"Root/GameFactor\" in the scene; the game does not start");
        CallInitSceneEnd<SceneBase>(*this);
        return;
    }
    Global::Instance().Init();
    _sceneRoot = root;
    _gameFactor = factor;
    _inGameData = gameObject()->AddComponent<InGameData>();
    _iap = gameObject()->AddComponent<InAppPurchase>();
    GameSound::LoadSound();
    Invoke(&GameScene::InvokeInitScene, kInitSceneDelay);
    CallInitSceneEnd<SceneBase>(*this);
}

void GameScene::InvokeInitScene() {
    if (AnalyticsIntegration* a = AnalyticsIntegration::Instance()) a->Initialize();
    if (AppPlatformManager* p = AppPlatformManager::Instance()) p->Init();
    if (AnalyticsAgentIntegration* a = AnalyticsAgentIntegration::Instance()) a->Initialize();
    if (AdsIntegration* ads = AdsIntegration::Instance()) ads->Init();
    AudioListener::SetVolume(PopupPause::IsMenuOn(PopupPause::eMenu::sound) ? 1.0f : 0.0f);
    GameSound::PlayBackgroundMusic();

    if (Option::GetOption(std::string_view("ServicesPolicy"), short(0)) < kTermsVersion) {
        // The agreement popup continues the start once both terms are accepted.
        if (PopupManager* popups = PopupManager::Instance())
            if (auto* agreement = popups->Show<PopupAgreement>(PopupManager::PopupAnimation::Open, true)) {
                agreement->InitPopup(kTermsVersion);
                return;
            }
        Debug::LogError("GameScene: the agreement popup did not open; starting without it");
    }
    if (Tutorial::IsClear(Tutorial::eTutorial::Prefab_Tutorial_Basic)) {
        InitGame();
        return;
    }
    Tutorial* tutorial = Tutorial::Instance();
    // A page that opens calls InitGame when it closes; a page that cannot open must not stop the game.
    if (!tutorial || !tutorial->Show(Tutorial::eTutorial::Prefab_Tutorial_Basic)) InitGame();
}

void GameScene::EnterScene() {
    CallEnterSceneStart<SceneBase>(*this);
    Invoke(&GameScene::InvokeEnterScene, kEnterSceneDelay);
    CallEnterSceneEnd<SceneBase>(*this);
}

GameObject* GameScene::MakeFxLayer(const char* name, const glm::vec3& pos, int depth) {
    GameObject* layer = GameObject::Create(name, _sceneRoot.Get());
    layer->transform().localPosition = pos;
    layer->AddComponent<UIPanel>()->SetDepth(depth);
    return layer;
}

void GameScene::InitGame() {
    GameFactor* factor = _gameFactor.Get();
    InGameData* data = _inGameData.Get();
    if (!factor || !data) return;
    PopupPause::AddGameCount(1);
    _isFirstEndDrop = false;
    data->InitData(factor);

    if (GameObject* old = _boardFxRoot.Get()) GameObject::Destroy(old);
    _boardFxRoot = MakeFxLayer("BoardFxRoot", glm::vec3(360.0f, -640.0f, 0.0f), 100);
    if (GameObject* old = _fxRoot.Get()) GameObject::Destroy(old);
    _fxRoot = MakeFxLayer("FxRoot", glm::vec3(0.0f), 101);

    if (GameObject* old = _mainUI.Get()) GameObject::Destroy(old);
    GameObject* ui = ResManager::GetObject_Inst("InGame/", "Prefab_UI", _sceneRoot.Get());
    if (!ui) Debug::LogError("GameScene: the interface template InGame/Prefab_UI cannot be made");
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
    if (UIGrid* grid = _spareGrid.Get()) DestroyChildren(grid->gameObject());

    UpdateUI();
    UpdateItemUI();
    UpdateUsedItemUI();
    Invoke(&GameScene::InvokeInitBoard, factor->_initBoardDelayTime);
}

void GameScene::RouteButtons(GameObject* ui) {
    if (ui) RouteButtonsTo<SceneDirector>(ui, this);
}

// ---------------------------------------------------------------- board

void GameScene::InvokeInitBoard() {
    InitBoard();
    Global::Instance()._isStartedGame = true;
    Invoke(&GameScene::ShowBanner, kBannerDelay);
}

void GameScene::InitBoard() {
    if (!_boardManager) {
        GameObject* clipping = GameObject::Create("BoardClipping", _sceneRoot.Get());
        clipping->AddComponent<BoardClipping>();
        GameObject* rotation = GameObject::Create("BoardRotation", clipping);
        rotation->AddComponent<BoardRotation>();

        GameObject* gray = GameObject::Create("gray", clipping);
        gray->SetActive(false);
        UISprite* sprite = gray->AddComponent<UISprite>();
        auto atlas = AssetCast<Atlas>(ResManager::GetAtlas("InGame/Block/", "Prefab_Battle_Block"));
        sprite->SetAtlas(atlas);
        sprite->SetSpriteName("effect_block_eraser");
        sprite->SetType(UISprite::Type::Sliced);
        sprite->SetColor(glm::vec4(0.0f, 0.0f, 0.0f, 0.0f));
        sprite->SetDimensions(10000, 10000);
        sprite->SetDepth(10);
        BoxCollider* box = gray->AddComponent<BoxCollider>();
        box->size = glm::vec3(10000.0f, 10000.0f, 1.0f);
        sprite->SetAutoResizeBoxCollider(true);
        _objGray = gray;
        _graySprite = sprite;
        _grayFading = false;
        _grayFrom = 0.0f;
        _grayTo = kGrayAlphaInit;
        _grayDuration = 1.5f;

        GameObject* boardObject = GameObject::Create("Board", rotation);
        _boardManager = boardObject->AddComponent<BoardManager>();
    }
    BoardManager* board = _boardManager.Get();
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
        });
    board->ClearBoard();
    InitSpare();
}

void GameScene::FirstEndDropDelegate() {
    if (GameFactor* factor = _gameFactor.Get())
        Invoke(&GameScene::InvokeFirstEndDrop, factor->_firstEndDropDelayTime);
}

void GameScene::InvokeFirstEndDrop() {
    OpenFirstEndDropOffer();
    _isFirstEndDrop = true;
}

void GameScene::RefillDelegate(float refillTime) {
    Invoke(&GameScene::UpdateSpare, refillTime);
}

void GameScene::Haptic(Haptics::HapticType kind) {
    if (PopupPause::IsMenuOn(PopupPause::eMenu::wave)) Platform::Haptic().Haptic(kind);
}

GameObject* GameScene::SpawnEffect(const std::string& name, GameObject* parent) {
    auto tmpl = ResManager::GetObject("InGame/Fx/", name);
    return tmpl ? ResManager::Instantiate(tmpl, parent) : nullptr;
}

void GameScene::BoardDelegate(int index, int score, const BoardManager::BlockList* heartBlock,
                              int playCount) {
    InGameData* data = _inGameData.Get();
    GameFactor* factor = _gameFactor.Get();
    BoardManager* board = _boardManager.Get();
    if (!data || !factor) return;
    Block* block = board ? board->FindBlock(index) : nullptr;
    data->_score += score;
    data->_accumPlayCount += playCount;

    const bool big = block && block->_blockData._isBig;
    if (!big) {
        if (GameObject* fx = SpawnEffect("Prefab_PlayCountFx", _playCountFx.Get()))
            EffectPlay::Play(fx, "HeartCrash");
        data->_playCount -= 1;
        if (data->_playCount <= 0) {
            data->_playCount = 0;
            AdsIntegration* ads = AdsIntegration::Instance();
            if (ads && ads->IsReady(AdsIntegration::AdsType::REWARD) &&
                data->_accumContinueCount < data->_continueCount)
                OpenContinuePopup();
            else
                SetGray();
        }
        if (data->_playCount <= kShakePlayCount && board) {
            if (BoardClipping* clipping = board->_boardClipping.Get())
                if (Shaking* shaker = clipping->shaking())
                    shaker->StartShaking(factor->_boardShakingTime, factor->_boardShakingAmount);
        }
    } else if (block->_blockData._type == BlockData::Type::Normal) {
        if (data->_combo > 1) {
            if (GameObject* fx = SpawnEffect("Prefab_ComboFx", _fxRoot.Get())) {
                if (GameObject* l = fx->Find("Labels/CountLabel"))
                    if (UILabel* label = l->GetComponent<UILabel>())
                        label->SetText(std::to_string(data->_combo));
                EffectPlay::Play(fx, "ComboFontFx");
            }
        }
        const std::string grade = Grade(score, factor);
        if (GameObject* fx = SpawnEffect("Prefab_ScoreFx", _boardFxRoot.Get())) {
            fx->transform().localPosition = block->GetEffectPos();
            for (size_t i = 0; i < fx->childCount(); ++i) fx->GetChild(i)->SetActive(false);
            if (GameObject* child = fx->Find(grade)) {
                child->SetActive(true);
                if (GameObject* l = child->Find("CountLabel"))
                    if (UILabel* label = l->GetComponent<UILabel>()) label->SetText(std::to_string(score));
                Handle<GameScene> self(this);
                Handle<GameObject> whole(fx);
                EffectPlay::Play(child, "ScoreFx_" + grade, [self, whole](GameObject*) {
                    if (GameScene* s = self.Get()) s->ScoreEffectEnd(whole.Get());
                });
            } else {
                GameObject::Destroy(fx);
            }
        }
        Haptic(factor->_vibrationNormal);
    } else if (block->_blockData._type == BlockData::Type::Star) {
        Haptic(factor->_vibrationBigStar);
    }

    if (heartBlock) {
        GameObject* finish = _heartFinishObject.Get();
        const glm::vec3 end = finish ? finish->transform().position() : glm::vec3(0.0f);
        float delay = 0.0f;
        Handle<GameScene> self(this);
        for (const Handle<Block>& h : *heartBlock) {
            Block* heart = h.Get();
            if (!heart) continue;
            const glm::vec3 start = heart->transform().position();
            for (int i = 0; i < heart->_blockData._heartCount; ++i) {
                GameObject* fx = SpawnEffect("Prefab_HeartFx", _fxRoot.Get());
                if (!fx) break;
                TweenJump* jump = TweenJump::Begin(fx, kHeartFlightTime, start, end,
                                                   kHeartHeight * kWorldUnit, 1, delay, 0, true);
                if (jump)
                    jump->SetEndDelegate([self](GameObject* obj, int u1, int u2) {
                        if (GameScene* s = self.Get()) s->HeartEffect(obj, u1, u2);
                    });
                if (delay > 0.0f) fx->transform().localPosition = glm::vec3(3000.0f, 3000.0f, 0.0f);
                delay += kHeartStagger;
            }
        }
    }
    UpdateUI();
}

void GameScene::ScoreEffectEnd(GameObject* obj) {
    if (obj) GameObject::Destroy(obj);
}

void GameScene::HeartEffect(GameObject* obj, int, int) {
    InGameData* data = _inGameData.Get();
    if (!data) return;
    data->_playCount += 1;
    if (obj) GameObject::Destroy(obj);
    if (GameObject* fx = SpawnEffect("Prefab_PlayCountPlusFx", _playCountFx.Get()))
        EffectPlay::Play(fx, "HeartPlus");
    UpdatePlayCount();
}

// ---------------------------------------------------------------- labels

void GameScene::UpdateUI() {
    InGameData* data = _inGameData.Get();
    if (!data) return;
    SetLabel(_score, Format("{0:N0}", data->_score));
    if (data->_highScore < data->_score) {
        data->_highScore = data->_score;
        Global::Instance().SetOption(Global::OPTION::HighScore, std::to_string(data->_highScore));
        CheckOpenItemUI();
    }
    SetLabel(_highScore, Format("{0:N0}", data->_highScore));
    UpdatePlayCount();
}

void GameScene::UpdatePlayCount() {
    InGameData* data = _inGameData.Get();
    if (!data) return;
    SetLabel(_playCount, Format("{0:N0}", data->_playCount));
    BoardManager* board = _boardManager.Get();
    BlockCollector* collector = board ? board->blockCollector() : nullptr;
    if (collector) {
        const int level = collector->FindLevel_PlayCount(data->_accumPlayCount);
        SetLabel(_level, Format("{0} : Lv.{1}", data->_accumPlayCount, level));
        SetLabel(_addPoint, Format("{0:F1}", board->GetTouchMultiple()));
    } else {
        SetLabel(_level, Format("{0} : Lv.{1}", 0, 1));
        const GameFactor* factor = _gameFactor.Get();
        SetLabel(_addPoint, Format("{0:F1}", factor ? factor->_scorePlayCountMultiple : 1.0f));
    }
}

// ---------------------------------------------------------------- queue display

void GameScene::InitSpare() {
    if (UIGrid* grid = _spareGrid.Get()) DestroyChildren(grid->gameObject());
    UpdateSpare();
}

void GameScene::UpdateSpare() {
    UIGrid* grid = _spareGrid.Get();
    BoardManager* board = _boardManager.Get();
    BlockCollector* collector = board ? board->blockCollector() : nullptr;
    if (!grid || !collector) return;
    GameObject* gridObject = grid->gameObject();
    std::set<int> shown;
    for (size_t i = 0; i < gridObject->childCount(); ++i) {
        GameObject* c = gridObject->GetChild(i);
        if (c->IsDestroyed()) continue;
        const std::string& n = c->name();
        if (!n.empty() && n.find_first_not_of("0123456789-") == std::string::npos) shown.insert(std::stoi(n));
    }
    AssetPtr tmpl = board->_prefabBlockItem.asset;
    for (BlockData* data : collector->_spareList) {
        if (!data || shown.count(data->_spareIndex)) continue;
        GameObject* o = tmpl ? Instantiate(tmpl, gridObject) : GameObject::Create("Block", gridObject);
        if (!o) continue;
        Block* block = o->AddComponent<Block>();
        block->_boardManager = board;
        block->InitBlock(0, *data);
        block->SetEnable(false);
        o->SetName(std::to_string(data->_spareIndex));
        // A new item enters at the end of the line.
        o->transform().localPosition =
            glm::vec3(grid->cellWidth * static_cast<float>(collector->_spareCount), 0.0f, 0.0f);
        shown.insert(data->_spareIndex);
    }
    grid->Reposition();
    Invoke(&GameScene::DestroySpare, 0.0f);
}

void GameScene::DestroySpare() {
    UIGrid* grid = _spareGrid.Get();
    BoardManager* board = _boardManager.Get();
    BlockCollector* collector = board ? board->blockCollector() : nullptr;
    if (!grid || !collector) return;
    GameObject* gridObject = grid->gameObject();
    std::vector<GameObject*> children;
    for (size_t i = 0; i < gridObject->childCount(); ++i)
        if (GameObject* c = gridObject->GetChild(i);
            !c->IsDestroyed() && !c->GetComponent<SpareBlockDestroy>())
            children.push_back(c);
    const int n = static_cast<int>(children.size());
    const int s = collector->_spareCount;
    if (s >= n) return;
    const int k = n - s;
    for (int i = 0; i < k; ++i)
        children[i]->AddComponent<SpareBlockDestroy>()->DestroyBlock(_spareEffectDelayTime *
                                                                     static_cast<float>(i));
    for (int j = 0; j + k < n; ++j) {
        GameObject* c = children[j + k];
        const glm::vec3 to(grid->cellWidth * static_cast<float>(j), 0.0f, 0.0f);
        if (TweenPosition* tween = TweenPosition::Begin(c, _spareEffectTime, to)) {
            tween->from = c->transform().localPosition;
            tween->method = UITweener::Method::EaseOut;
            tween->style = UITweener::Style::Once;
            tween->delay = _spareEffectDelayTime * static_cast<float>(j);
            tween->onFinished.clear();
            tween->ResetToBeginning();
            tween->PlayForward();
        }
    }
}

// ---------------------------------------------------------------- gray-out

void GameScene::SetGray() {
    if (isGray) return;
    isGray = true;
    GameObject* gray = _objGray.Get();
    UISprite* sprite = _graySprite.Get();
    if (sprite) sprite->SetColor(glm::vec4(0.0f, 0.0f, 0.0f, 0.0f));
    _grayFrom = 0.0f;
    _grayTo = kGrayAlpha;
    _grayDuration = kGrayTime;
    _grayElapsed = 0.0f;
    _grayFading = true;
    if (gray) gray->SetActive(true);
    if (!gray) {
        // No board yet: nothing to darken, the game ends at once.
        _grayFading = false;
        OnGray();
    }
}

void GameScene::OnGray() {
    isGray = false;
    OpenResultPopup();
}

void GameScene::EndGray() {
    if (GameObject* gray = _objGray.Get(); gray && gray->activeSelf()) gray->SetActive(false);
    _grayFading = false;
}

void GameScene::Update() {
    if (!_grayFading) return;
    Time::KeepAwake();
    _grayElapsed += Time::deltaTime();
    const float t = _grayDuration > 0.0f ? std::min(1.0f, _grayElapsed / _grayDuration) : 1.0f;
    if (UISprite* sprite = _graySprite.Get()) sprite->SetAlpha(_grayFrom + (_grayTo - _grayFrom) * t);
    if (t >= 1.0f) {
        _grayFading = false;
        OnGray();
    }
}

void GameScene::StartNextGame() {
    ChangeToScene<SceneDirector>("Game");
}

// ---------------------------------------------------------------- buttons, banner, resume

void GameScene::Message(GameObject* btn) {
    if (!_isFirstEndDrop || !btn) return;
    const std::string& name = btn->name();
    if (name == "Pause") {
        Global::Instance()._gamePause = true;
        PopupManager* popups = PopupManager::Instance();
        auto* pause = popups ? popups->Show<PopupPause>(PopupManager::PopupAnimation::Open, true) : nullptr;
        if (pause)
            pause->InitPopup();
        else
            Global::Instance()._gamePause = false;  // no popup to close it again: keep the board playable
        return;
    }
    if (PopupPause::eItem item; GameItem::FromButtonName(name, item)) {
        // A locked, used or empty item does nothing.
        OpenItemPopup(item);
        return;
    }
}

void GameScene::ShowBanner() {
    AdsIntegration* ads = AdsIntegration::Instance();
    if (PopupPause::IsMenuOn(PopupPause::eMenu::ad) && ads && ads->IsReady(AdsIntegration::AdsType::BANNER))
        ads->ShowBanner();
}

void GameScene::ResumeScene() {
    if (!Global::Instance()._isStartedGame) return;
    AdsIntegration* ads = AdsIntegration::Instance();
    if (!ads || !ads->_isAds) PopupPause::AddResumeCount(1);
    const GameFactor* factor = _gameFactor.Get();
    if (!factor) return;
    const int r = PopupPause::ResumeCount();
    const int c = factor->_interstitialResumeCount;
    const int t = factor->_interstitialResumeTryCount;
    if (r <= c || t <= 0 || (r - c) % t != 0) return;
    if (PopupPause::IsMenuOn(PopupPause::eMenu::ad) && !Global::IsLoading() && ads &&
        ads->IsReady(AdsIntegration::AdsType::INTERSTIRIAL))
        ads->ShowInterstitial();
}

void GameScene::Serialize(FieldArchive& ar) {
    ar.Field("_mainUI", _mainUI);
    ar.Field("isGray", isGray);
    ar.Field("_isFirstEndDrop", _isFirstEndDrop);
}

QD_REGISTER_COMPONENT(GameScene)
