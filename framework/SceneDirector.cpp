/*
 * Runs each scene change as a chain of coroutines, and looks at the back key and the screen report
 * every frame. LoadScene picks the chain: the plain one and Fade stop at the "Loading" scene and
 * go on when EndLoading names the same target, while FadeEffect loads the target directly.
 * _isChangeScene marks a plain change and _isFade a fading one, and either makes LoadScene refuse
 * another. _sceneName carries the target across both halves, and _waitingOnLoading lets the second
 * half start only once.
 */
#include "framework/SceneDirector.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/SceneLoader.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "framework/FrameworkHooks.h"
#include "framework/Loading.h"
#include "framework/MsgBox.h"
#include "framework/PopupLock.h"
#include "framework/PopupManager.h"
#include "framework/PopupQuit.h"
#include "framework/RequestQueue.h"
#include "framework/SceneBase.h"
#include "framework/SoundManager.h"
#include "framework/base/Log.h"
#include "framework/base/Option.h"
#include "framework/base/Util.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UITexture.h"

namespace {
constexpr int64_t kSendLogDelayMs = static_cast<int64_t>(SceneDirector::DELAY_SEND_LOG * 1000.0);
}

SceneDirector* SceneDirector::Instance() {
    if (!Engine::HasCurrent()) return nullptr;
    return Services::Get<SceneDirector>();
}

// Searches the world for a root object named after the type, so the director's object has to carry
// that name to be found.
SceneDirector* SceneDirector::Find() {
    if (!Engine::HasCurrent()) return nullptr;
    GameObject* o = Engine::Current().world().FindRoot(kTypeName);
    return o ? o->GetComponent<SceneDirector>() : nullptr;
}

void SceneDirector::Awake() {
    // Holds the time the next report is due, not that of the last one: started at t, the first
    // comes at t + 30000 ms.
    _prevSendLogTime = Util::UtcNowMilliseconds() + kSendLogDelayMs;
    // One white texel, so the tint alone decides the veil's colour.
    _texture = Texture::Create(1, 1, 0xFFFFFFFFu);
    // The veil: one stretched texture on a panel sorted above every other.
    GameObject* veil = GameObject::Create("FadeVeil", gameObject());
    UIPanel* panel = veil->AddComponent<UIPanel>();
    panel->SetSortingOrder(kVeilSortingOrder);
    UITexture* tex = veil->AddComponent<UITexture>();
    tex->SetMainTexture(_texture);
    tex->SetDimensions(kVeilWidth, kVeilHeight);
    _veil = Handle<UITexture>(tex);
    // _isFade is still false here, so this hides the new veil.
    ApplyVeil();
}

void SceneDirector::ApplyVeil() {
    UITexture* tex = _veil.Get();
    if (!tex) return;
    if (tex->gameObject()->activeSelf() != _isFade) tex->gameObject()->SetActive(_isFade);
    if (tex->color() != _drawColor) tex->SetColor(_drawColor);
}

void SceneDirector::SetFadeOpacity(float opacity) {
    _drawColor.a = opacity;
    ApplyVeil();
}

void SceneDirector::SetFade(bool fade) {
    _isFade = fade;
    ApplyVeil();
}

void SceneDirector::ChangeScene(const std::string& sceneName, LoadingType loadingType) {
    if (SceneDirector* d = Instance()) d->LoadScene(sceneName, loadingType, false);
}

void SceneDirector::ForceChangeScene(const std::string& sceneName, LoadingType loadingType) {
    SceneDirector* d = Instance();
    if (!d) return;
    // Clears only the plain change's flag, so LoadScene's guard lets the new request through;
    // _isFade is left alone and still blocks it.
    d->_isChangeScene = false;
    d->LoadScene(sceneName, loadingType, true);
}

void SceneDirector::LoadScene(const std::string& sceneName, LoadingType loadingType,
                              bool isForceChangeScene) {
    // A request made during a change is dropped, not queued.
    if (_isChangeScene || _isFade) return;
    Time::SetTimeScale(1.0f);
    _prevSceneName = SceneManager::GetActiveSceneName();
    if (sceneName == "Title")
        if (SoundManager* sound = SoundManager::Instance()) sound->StopSound();
    // Black but fully transparent, so a veil switched on by the fade routines shows nothing until
    // FadeOut raises the opacity.
    _drawColor = glm::vec4(0.0f, 0.0f, 0.0f, 0.0f);
    ApplyVeil();
    _sceneName = sceneName;
    // A forced change takes the plain chain whatever loadingType says.
    if (isForceChangeScene) {
        StartRoutine(ChangeSceneStart());
        return;
    }
    switch (loadingType) {
        case LoadingType::FadeEffect:
            StartRoutine(FadeEffect());
            break;
        case LoadingType::Fade:
            StartRoutine(Fade());
            break;
        default:
            StartRoutine(ChangeSceneStart());
            break;
    }
}

void SceneDirector::EndLoading(const std::string& sceneName) {
    if (SceneDirector* d = Instance()) d->EndLoadingScene(sceneName);
}

void SceneDirector::EndLoadingScene(const std::string& sceneName) {
    // Only a change resting on "Loading" continues; the "Loading" scene loaded
    // on its own (or twice) must not start a second half.
    if (sceneName != _sceneName || !_waitingOnLoading) return;
    // Cleared before the second half starts, so a repeated EndLoading for the same scene is
    // ignored.
    _waitingOnLoading = false;
    // Fade leaves _isFade set while it rests on "Loading", which tells here which first half ran.
    if (_isFade)
        StartRoutine(ContinueFade());
    else
        StartRoutine(ChangeSceneEnd());
}

// The target of the latest accepted change: while a change runs, this is the scene to come, not
// the one being left.
std::string SceneDirector::GetLastScene() {
    SceneDirector* d = Instance();
    return d ? d->_sceneName : std::string();
}

std::string SceneDirector::GetPrevSceneName() {
    SceneDirector* d = Instance();
    return d ? d->_prevSceneName : std::string();
}

SceneBase* SceneDirector::GetCurScene() {
    SceneDirector* d = Find();
    return d ? d->_curScene.Get() : nullptr;
}

void SceneDirector::SetCurrentScene(SceneBase* curScene) {
    _curScene = Handle<SceneBase>(curScene);
}

void SceneDirector::EnterScene() {
    if (SceneBase* s = _curScene.Get()) s->EnterScene();
}

void SceneDirector::ExitScene() {
    if (SceneBase* s = _curScene.Get()) s->ExitScene();
    // A listener may add another: walk a copy, keep those that stay.
    std::vector<SceneExitListener> listeners = std::move(_exitListeners);
    // A moved-from vector has no guaranteed content, so it is emptied before listeners are added
    // to it.
    _exitListeners.clear();
    // A listener that returns true goes back in behind those added during this walk; the added
    // ones are first called at the next exit.
    for (auto& listener : listeners)
        if (listener && listener()) _exitListeners.push_back(std::move(listener));
}

void SceneDirector::BuildButtonMessage(GameObject* obj, std::function<void(GameObject*)> handler) {
    if (!obj) return;
    std::vector<UIButton*> buttons;
    obj->GetComponentsInChildren(buttons, true);
    for (UIButton* button : buttons) {
        button->onClick.clear();
        Handle<GameObject> btn(button->gameObject());
        // Each button holds its own copy of the handler, so whatever the handler captures must
        // stay valid as long as the buttons can be clicked. The weak handle avoids passing on a
        // button object that is gone.
        button->onClick.push_back([handler, btn] {
            if (GameObject* b = btn.Get()) handler(b);
        });
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->UpdateButtonSound(obj);
}

// --- change routines ----------------------------------------------------------

Routine SceneDirector::CheckRemainPacket() {
    while (!RequestQueue::Clear()) co_await EndOfFrame{};
    // Waits a frame even when the queue was clear from the start.
    co_await NextFrame{};
}

Routine SceneDirector::ChangeSceneStart() {
    _isChangeScene = true;
    co_await CheckRemainPacket();
    if (Loading* loading = Loading::Instance()) loading->StartLoading();
    // Gives the loading screen a frame to cover the old scene before that scene is left.
    co_await EndOfFrame{};
    ExitScene();
    co_await EndOfFrame{};
    _Async = SceneManager::LoadSceneAsync("Loading");
    // Set before the wait, because "Loading" may call EndLoading before this routine resumes; with
    // the flag still false that call would be ignored and the change would stick.
    _waitingOnLoading = true;
    co_await WaitFor{_Async};
    // Ends with _isChangeScene still true, so other requests stay blocked until ChangeSceneEnd
    // clears it.
    co_await NextFrame{};
}

Routine SceneDirector::ChangeSceneEnd() {
    Log::Normal("Prev Scene = " + _prevSceneName + "  NextScene = " + _sceneName);
    _Async = SceneManager::LoadSceneAsync(_sceneName);
    co_await WaitFor{_Async};
    co_await EndOfFrame{};
    PopupLock::Show(0.2f);
    // Relies on the new scene having registered itself in Awake while loading; _curScene then
    // points to it and no longer to the scene that was left. The lock comes first, to cover the
    // entry.
    EnterScene();
    co_await EndOfFrame{};
    if (Loading* loading = Loading::Instance()) loading->EndLoading();
    _isChangeScene = false;
}

Routine SceneDirector::Fade() {
    // Blocks other changes through _isFade as well as switching the veil on, so it comes before
    // the wait for the server queue.
    SetFade(true);
    co_await CheckRemainPacket();
    co_await FadeOut();
    co_await EndOfFrame{};
    ExitScene();
    co_await EndOfFrame{};
    _Async = SceneManager::LoadSceneAsync("Loading");
    _waitingOnLoading = true;
    // The routine ends with the veil opaque and _isFade set; "Loading" stays covered until
    // ContinueFade has loaded the target and faded in.
    co_await WaitFor{_Async};
}

Routine SceneDirector::ContinueFade() {
    co_await LoadLevel();
    co_await EndOfFrame{};
    co_await FadeIn();
    SetFade(false);
}

// The whole change in one routine: without the "Loading" scene between, _waitingOnLoading stays
// false and no EndLoading is needed.
Routine SceneDirector::FadeEffect() {
    SetFade(true);
    co_await CheckRemainPacket();
    co_await FadeOut();
    co_await EndOfFrame{};
    ExitScene();
    co_await EndOfFrame{};
    co_await LoadLevel();
    co_await EndOfFrame{};
    co_await FadeIn();
    SetFade(false);
}

Routine SceneDirector::LoadLevel() {
    _Async = SceneManager::LoadSceneAsync(_sceneName);
    co_await WaitFor{_Async};
    co_await EndOfFrame{};
    PopupLock::Show(0.2f);
    EnterScene();
    co_await EndOfFrame{};
    _Async.reset();
    co_await NextFrame{};
}

Routine SceneDirector::FadeOut() {
    float opacity = 0.0f;
    SetFadeOpacity(opacity);
    while (opacity < 1.0f) {
        // _fadeTime is a speed, not a duration: 9 per second makes a fade of about 0.11 s. At 60
        // frames a second each step is 0.15, so the seventh reaches 1.05 and ends the loop; the
        // line after it sets exactly 1.
        opacity += Time::deltaTime() * _fadeTime;
        SetFadeOpacity(opacity);
        co_await EndOfFrame{};
    }
    SetFadeOpacity(1.0f);
    co_await NextFrame{};
}

Routine SceneDirector::FadeIn() {
    float opacity = 1.0f;
    SetFadeOpacity(opacity);
    while (opacity > 0.0f) {
        // The same steps downwards: the seventh gives about -0.05, which is then set to 0.
        opacity -= Time::deltaTime() * _fadeTime;
        SetFadeOpacity(opacity);
        co_await EndOfFrame{};
    }
    SetFadeOpacity(0.0f);
    co_await NextFrame{};
}

// --- per frame ----------------------------------------------------------------

void SceneDirector::Update() {
    SendScreenLog();
    if (Input::GetKeyUp(KeyCode::Escape)) HandleBackKey();
}

void SceneDirector::SendScreenLog() {
    const int64_t now = Util::UtcNowMilliseconds();
    if (now < _prevSendLogTime) return;
    const std::string& name = SceneManager::GetActiveSceneName();
    // The due time is not moved here, so the report is tried again next frame.
    if (name.empty()) return;
    // "Loading" is not reported but still uses up its turn: the next report is due 30 seconds
    // later.
    if (name != "Loading") FrameworkHooks::LogScreen(name);
    _prevSendLogTime = now + kSendLogDelayMs;
}

void SceneDirector::HandleBackKey() {
    // The top layer first: message boxes, then what the scene draws above its
    // popups, then the popups.
    if (MsgBox* msg = MsgBox::Find(); msg && msg->CloseTopMsg()) return;
    SceneBase* scene = _curScene.Get();
    if (scene && scene->CloseOverlay()) return;
    if (PopupManager* popups = PopupManager::Find(); popups && popups->CloseTopPopup()) return;
    // Without a scene, message boxes and popups can still be closed, but the quit popup is not
    // offered.
    if (!scene) return;
    if (!scene->AndroidBackButton()) return;
    // Saved before the popup opens, since the game may end from there.
    Prefs::Save();
    if (PopupManager* popups = PopupManager::Instance())
        popups->Show<PopupQuit>(PopupManager::PopupAnimation::Open, true);
}

void SceneDirector::OnApplicationPause(bool paused) {
    SceneBase* scene = _curScene.Get();
    // With no current scene, the frame rate is left unchanged as well.
    if (!scene) return;
    if (paused) {
        scene->PauseScene();
        Application::SetTargetFrameRate(30);
        return;
    }
    Invoke(&SceneDirector::ApplicationResume, 0.1f);
    scene->ResumeScene();
    // The frame rate stays at the paused 30 until this delayed call, well after the scene has
    // resumed.
    Invoke(&SceneDirector::UpdateFrameRate, 5.0f);
}

void SceneDirector::ApplicationResume() {
    FrameworkHooks::ClearReminders();
}

void SceneDirector::UpdateFrameRate() {
    // A LowQuality value of 1 gives 30 frames a second, any other value 60.
    Application::SetTargetFrameRate(Option::GetOption(Option::OptionType::LowQuality, 0) == 1 ? 30 : 60);
}

bool SceneDirector::IsOverlayVisible() const {
    const UITexture* tex = _veil.Get();
    return _isFade && tex && tex->gameObject()->activeInHierarchy();
}
