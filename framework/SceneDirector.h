// The one long-lived object that owns the current scene and performs every
// scene change: wait for the server queue, hide the old scene (black fade or
// loading screen), leave it, load the next one asynchronously, enter it
// behind a short input lock and reveal it. It also turns the back key into
// a chain (message box, popup, scene, quit popup), reports the visible
// screen every 30 seconds and routes application pause and resume.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class SceneBase;
class Texture;
class UIButton;
class UITexture;

class SceneDirector : public Component {
    QD_COMPONENT(SceneDirector)
  public:
    enum class LoadingType : int { Normal = 0, Fade = 1, FadeEffect = 2 };

    static constexpr float _fadeTime = 9.0f;
    static constexpr double DELAY_SEND_LOG = 30.0;

    // The one built at start-up (app/AppServices); null, with a warning, when none was.
    static SceneDirector* Instance();
    // The director when one exists; never creates it.
    static SceneDirector* Find();

    static void ChangeScene(const std::string& sceneName, LoadingType loadingType);
    // Interrupts a plain change that waits on "Loading"; cannot interrupt a fade.
    static void ForceChangeScene(const std::string& sceneName, LoadingType loadingType);
    void LoadScene(const std::string& sceneName, LoadingType loadingType, bool isForceChangeScene);

    // Second half of a change that went through the "Loading" scene.
    static void EndLoading(const std::string& sceneName);
    void EndLoadingScene(const std::string& sceneName);

    static std::string GetLastScene();
    std::string GetLastSceneName() const { return _sceneName; }
    static std::string GetPrevSceneName();
    // The current scene's component; null when there is none (or no director yet).
    static SceneBase* GetCurScene();
    void SetCurrentScene(SceneBase* curScene);
    bool IsChangeScene() const { return _isFade || _isChangeScene; }

    void EnterScene();
    void ExitScene();

    // Called after each scene is left, before the next one loads (the screen
    // hidden): the moment for changes that must not reach a running scene.
    // Returns false to be dropped.
    using SceneExitListener = std::function<bool()>;
    void AddSceneExitListener(SceneExitListener listener) { _exitListeners.push_back(std::move(listener)); }

    // Routes every button under `obj` (inactive ones too) to `handler`: each
    // button loses its click handlers and gets one that passes the button.
    static void BuildButtonMessage(GameObject* obj, std::function<void(GameObject*)> handler);
    template <class T>
    static void BuildButtonMessage(GameObject* obj, T* target, void (T::*method)(GameObject*)) {
        Handle<T> weak(target);
        BuildButtonMessage(obj, [weak, method](GameObject* btn) {
            if (T* t = weak.Get()) (t->*method)(btn);
        });
    }

    // The fade veil: _texture stretched over the whole screen, tinted with
    // _drawColor, above everything while a fading change runs. It is a widget
    // on a panel of the highest sorting order under the director's object.
    static constexpr int kVeilSortingOrder = 1 << 24;
    static constexpr int kVeilWidth = 4000;  // covers the letterboxed area of any screen
    static constexpr int kVeilHeight = 4000;
    bool IsOverlayVisible() const;
    const glm::vec4& drawColor() const { return _drawColor; }

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    void ApplicationResume();
    void UpdateFrameRate();

    Handle<SceneBase> _curScene;
    glm::vec4 _drawColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool _isChangeScene = false;
    bool _isFade = false;
    std::string _sceneName;
    std::string _prevSceneName;
    AsyncOperationPtr _Async;
    std::shared_ptr<Texture> _texture;
    Handle<UITexture> _veil;
    int64_t _prevSendLogTime = 0;    // UTC milliseconds
    bool _waitingOnLoading = false;  // a change has asked for "Loading" and waits for EndLoading

  private:
    std::vector<SceneExitListener> _exitListeners;

    Routine CheckRemainPacket();
    Routine ChangeSceneStart();
    Routine ChangeSceneEnd();
    Routine Fade();
    Routine ContinueFade();
    Routine FadeEffect();
    Routine LoadLevel();
    Routine FadeOut();
    Routine FadeIn();

    void ApplyVeil();
    void SetFadeOpacity(float opacity);
    void SetFade(bool fade);
    void SendScreenLog();
    void HandleBackKey();
};
