/*
 * Prepares a scene when its component awakes and reports how long its phases take. InitBase
 * settles _root first, because the letterbox is placed relative to it and the volume update
 * searches below it. The director and the letterbox are in place before InitScene runs, so a
 * subclass can use both there. The timing reports all measure from _loadingStartTime, so
 * InitSceneStart has to run before them.
 */
#include "framework/SceneBase.h"

#include "data/ResManager.h"
#include "engine/DurableFileWriter.h"
#include "engine/Engine.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "framework/FrameworkHooks.h"
#include "framework/InstanceMsg.h"
#include "framework/LetterBox.h"
#include "framework/SceneDirector.h"
#include "framework/UIPlaySound.h"
#include "framework/base/Log.h"
#include "framework/base/Util.h"
#include "toolkit/UICamera.h"

namespace {
constexpr const char* kCannotSaveText = "Progress cannot be saved right now";
constexpr float kCannotSaveSeconds = 3.0f;

void TellProgressCannotBeSaved() {
    Log::Warning("SceneBase: progress cannot be saved for now");
    if (InstanceMsg* messages = InstanceMsg::Instance())
        messages->AddMsg(kCannotSaveText, InstanceMsg::Position::Center, kCannotSaveSeconds);
}

// Components already marked destroyed are skipped, so a mark on its way out does not stop a new
// one from being added.
bool FindComponentByName(GameObject* o, const char* typeName) {
    for (auto& c : o->components())
        if (!c->IsDestroyed() && TypeRegistry::Matches(c.get(), typeName)) return true;
    return false;
}
}  // namespace

void SceneBase::Awake() {
    InitBase();
}

void SceneBase::InitBase() {
    GameObject* uiRoot = GameObject::FindRoot("UI Root");
    if (uiRoot)
        if (UICamera* camera = uiRoot->GetComponentInChildren<UICamera>(true))
            camera->allowMultiTouch = false;

    GameObject* root = uiRoot ? uiRoot->Find("Root") : nullptr;
    // The "Root" under "UI Root" comes first, then one at the top level, and last a new object,
    // created under "UI Root" when there is one.
    if (!root) root = GameObject::FindRoot("Root");
    if (!root) root = GameObject::Create("Root", uiRoot);
    _root = Handle<GameObject>(root);

    // The touch mark lives with the game; it is added by name so the
    // framework does not depend on the game folder.
    if (const TypeRegistry::Entry* mark = TypeRegistry::Find("InputMark"); mark && mark->factory)
        if (!FindComponentByName(root, "InputMark")) root->AddComponent(mark->factory());

    // Registered before InitScene, so that GetCurScene already returns this scene there.
    if (SceneDirector* director = SceneDirector::Instance()) director->SetCurrentScene(this);
    Time::SetTimeScale(1.0f);

    InitLetterBox();
    InitScene();

    // Told once when progress cannot reach the disk (the preferences or the
    // saved game; once for both when both fail); the stores keep it and retry.
    Engine& engine = Engine::Current();
    // The listeners capture nothing and look the engine up when called, so they do not depend on
    // this scene still being alive. If the preferences fail first and the saved game follows, the
    // second listener finds the first store in trouble and stays quiet.
    engine.prefs().SetTroubleListener([] {
        if (!Engine::Current().fileWriter().InTrouble()) TellProgressCannotBeSaved();
    });
    engine.fileWriter().SetTroubleListener([] {
        if (!Engine::Current().prefs().InTrouble()) TellProgressCannotBeSaved();
    });

    const std::string& name = SceneManager::GetActiveSceneName();
    FrameworkHooks::LogScreen(name);
}

void SceneBase::InitLetterBox() {
    GameObject* root = _root.Get();
    if (!root) return;
    // Placed beside "Root", not under it, so searches below _root do not reach the letterbox.
    GameObject* instance = ResManager::GetObject_Inst("Common/", "Prefab_LetterBox", root->parent());
    if (!instance) return;
    instance->SetName("LetterBox");
    LetterBox* box = instance->GetComponent<LetterBox>();
    if (!box) box = instance->AddComponent<LetterBox>();
    _letterBox = Handle<LetterBox>(box);
}

void SceneBase::InitSceneStart() {
    _loadingStartTime = Util::gettimeof64bit();
}

void SceneBase::EnterScene() {
    ReportTiming("SceneDuration");
}
void SceneBase::ExitScene() {
    ReportTiming("SceneDuration");
}
void SceneBase::EnterSceneEnd() {
    ReportTiming("SceneLoading");
}

void SceneBase::ReportTiming(const std::string& category) {
    const int64_t elapsed = Util::gettimeof64bit() - _loadingStartTime;
    // The limit itself is not reported: 3000 ms is dropped, 3001 ms is sent.
    if (elapsed <= kReportThresholdMs) return;
    FrameworkHooks::LogTiming(category, elapsed, SceneManager::GetActiveSceneName());
}

void SceneBase::UpdateALLUIPlaySoundVolume(float volume) {
    GameObject* root = _root.Get();
    if (!root) return;
    std::vector<UIPlaySound*> sounds;
    // Inactive objects are included, so a window opened later already has the new volume.
    root->GetComponentsInChildren(sounds, true);
    for (UIPlaySound* sound : sounds) sound->SetVolume(volume);
}

void SceneBase::UpdateLetterBox() {
    // The handle is empty when the letterbox could not be built or is gone; the call then does
    // nothing.
    if (LetterBox* box = _letterBox.Get()) box->UpdateLetterBox();
}
LetterBox* SceneBase::GetLetterBox() const {
    return _letterBox.Get();
}
QD_REGISTER_COMPONENT(SceneBase)
