/*
 * Keeps the table of open popups and takes each from template to destruction. ShowPopup picks a
 * depth, instantiates and wires the instance, replaces an open popup of the same name, then enters
 * the new one in _list and starts its opening. Close takes the entry out at once, while an
 * animated popup lives on until its clip ends and CloseAnimationEnd destroys it. So _list says
 * what counts as open, not what is still on screen.
 */
#include "framework/PopupManager.h"

#include <algorithm>

#include "data/ResManager.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/TemplateAsset.h"
#include "framework/ClipSequence.h"
#include "framework/OverlayLook.h"
#include "framework/PopupBase.h"
#include "framework/SceneRoot.h"
#include "framework/SoundManager.h"
#include "framework/base/Log.h"
#include "toolkit/BoxCollider.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UITexture.h"

namespace {
constexpr const char* kRootName = "PopupRoot";
constexpr const char* kLockTag = "PopupLock";
constexpr int kLockDepth = 300000;
constexpr int kLevelUpDepth = 5900;
constexpr float kUnloadDelay = 0.2f;
constexpr float kBlurDestroyDelay = 0.2f;
}  // namespace

PopupManager* PopupManager::Find() {
    GameObject* o = SceneRoot::FindChild(kRootName);
    return o && !o->IsDestroyed() ? o->GetComponent<PopupManager>() : nullptr;
}

PopupManager* PopupManager::Instance() {
    return Services::Get<PopupManager>();
}

PopupManager* PopupManager::MakeInScene() {
    GameObject* o = GameObject::Create(kRootName, SceneRoot::Get());
    PopupManager* manager = o->AddComponent<PopupManager>();
    manager->InitPopupManager();
    return manager;
}

void PopupManager::InitPopupManager() {
    _look.Load();
    _path = {"Popup/", "Common/"};
    _forceDepth = {{"Lock", kLockDepth}, {"Wait", kLockDepth}, {"LevelUp", kLevelUpDepth}};
}

std::shared_ptr<AnimationClip> PopupManager::GetClip(PopupAnimation animation) const {
    return _look.GetClip(animation);
}

// --- lookups ------------------------------------------------------------------

std::shared_ptr<TemplateAsset> PopupManager::GetPopupPrefab(const std::string& popupName) {
    if (auto it = _prefabList.find(popupName); it != _prefabList.end()) return it->second;
    // The first folder that has the template wins, so "Popup/" goes before "Common/". Only hits
    // are cached; a miss is searched for again on the next ask.
    for (const std::string& folder : _path)
        if (auto prefab = ResManager::GetObject(folder, "Prefab_Popup_" + popupName)) {
            _prefabList[popupName] = prefab;
            return prefab;
        }
    return nullptr;
}

int PopupManager::GetForceDepth(const std::string& popupName) const {
    auto it = _forceDepth.find(popupName);
    return it == _forceDepth.end() ? -1 : it->second;
}

int PopupManager::GetNextPopupDepth(const std::string& popupName) const {
    if (int fixed = GetForceDepth(popupName); fixed != -1) return fixed;
    if (!CheckOpenPopup()) return BaseDepth;
    // Starting one step below BaseDepth gives 4950 + 50 = 5000 when only fixed-depth popups are
    // open. With popups at 5000 and 5050 the next gets 5100, even if the lock at 300000 is open;
    // counting that one would put the new popup above the lock.
    int best = BaseDepth - DepthStep;
    for (const Entry& e : _list) {
        if (GetForceDepth(e.name) != -1) continue;
        GameObject* o = e.popup.Get();
        if (!o) continue;
        if (UIPanel* panel = o->GetComponent<UIPanel>()) best = std::max(best, panel->depth());
    }
    return best + DepthStep;
}

std::string PopupManager::GetPopupName(GameObject* popup) const {
    for (const Entry& e : _list)
        if (popup && e.popup.Get() == popup) return e.name;
    return "";
}

GameObject* PopupManager::GetPopupByName(const std::string& name) const {
    for (const Entry& e : _list)
        if (e.name == name) return e.popup.Get();
    return nullptr;
}

PopupBase* PopupManager::GetPopupScriptByName(const std::string& name) const {
    for (const Entry& e : _list)
        if (e.name == name) return e.script.Get();
    return nullptr;
}

int PopupManager::CheckOpenPopupCount() const {
    return static_cast<int>(
        std::count_if(_list.begin(), _list.end(), [](const Entry& e) { return e.popup.Get(); }));
}

GameObject* PopupManager::GetTopPopup() const {
    GameObject* top = nullptr;
    // The depth must exceed 0, so a popup without a panel is never the top. On equal depths, such
    // as Lock and Wait at 300000, the one shown earlier wins.
    int best = 0;
    for (const Entry& e : _list) {
        GameObject* o = e.popup.Get();
        if (!o) continue;
        UIPanel* panel = o->GetComponent<UIPanel>();
        const int depth = panel ? panel->depth() : 0;
        if (depth > best) {
            best = depth;
            top = o;
        }
    }
    return top;
}

// --- show ---------------------------------------------------------------------

GameObject* PopupManager::MakeLockHolder(const std::string& name, int depth) {
    return _look.MakeHolder(gameObject(), "Popup_" + name + "_Parent", depth,
                            glm::vec3(864.00006f, 1536.0f, 0.0f));
}

PopupBase* PopupManager::ShowPopup(const std::string& name, Factory factory, PopupAnimation openAnimation,
                                   bool isLock) {
    const int depth = GetNextPopupDepth(name);
    GameObject* holder = isLock ? MakeLockHolder(name, depth) : gameObject();

    auto prefab = GetPopupPrefab(name);
    GameObject* instance = prefab ? ResManager::Instantiate(prefab, holder) : nullptr;
    if (!instance) {
        Log::Error("Popup template Prefab_Popup_" + name + " was found in no folder");
        // Without isLock the holder is the manager's own object, which must survive the failure.
        if (isLock) GameObject::Destroy(holder);
        return nullptr;
    }
    instance->SetName(name);

    PopupBase* script = static_cast<PopupBase*>(instance->AddComponent(factory()));
    script->_tag = isLock ? kLockTag : "Untagged";
    script->_shownFrame = Time::frameCount();
    OverlayLook::PanelOf(instance)->SetDepth(depth);

    _look.AddClips(instance);

    std::vector<UIButton*> buttons;
    instance->GetComponentsInChildren(buttons, true);
    // The handlers hold weak handles because they may run when the popup is already gone; a click
    // then does nothing and acceptsTaps answers false.
    Handle<PopupBase> weak(script);
    for (UIButton* button : buttons) {
        Handle<GameObject> btn(button->gameObject());
        button->onClick.push_back([weak, btn] {
            if (PopupBase* p = weak.Get())
                if (GameObject* b = btn.Get()) p->Message(b);
        });
        button->acceptsTaps = [weak] {
            PopupBase* p = weak.Get();
            return p && p->AcceptsTaps();
        };
    }
    std::vector<UIPanel*> panels;
    instance->GetComponentsInChildren(panels, true);
    // Template depths are relative: an inner panel at 2 in a popup at 5050 ends at 5052. The
    // instance's own panel already holds the absolute depth, and adding to it would double it.
    for (UIPanel* panel : panels)
        if (panel->gameObject() != instance) panel->SetDepth(panel->depth() + depth);
    if (SoundManager* sound = SoundManager::Instance()) sound->UpdateButtonSound(instance);
    ResManager::UpdateSoundVolume(instance);

    // Must come before the push_back: Close removes by name and would take the new entry out of
    // _list along with the old one. Waiting until the new instance exists also means that a
    // missing template leaves the old popup open.
    if (GameObject* old = GetPopupByName(name)) Close(old, PopupAnimation::None);

    _list.push_back(Entry{name, Handle<GameObject>(instance), weak});

    if (instance->GetComponent<IsEffectPopup>() || openAnimation == PopupAnimation::None)
        script->OpenAnimationAnd(instance);
    else
        script->OpenAnimation(openAnimation);

    if (ResManager* res = ResManager::Instance()) res->CancelUnloadUnusedAssets();
    return script;
}

// --- close --------------------------------------------------------------------

void PopupManager::Remove(const std::string& name) {
    if (name.empty()) return;
    std::erase_if(_list, [&](const Entry& e) { return e.name == name; });
}

void PopupManager::Close(GameObject* popup, PopupAnimation closeAnimation) {
    if (!popup || popup->IsDestroyed()) return;
    // Looked up first, since Remove works by name and the object may be destroyed below. A popup
    // outside _list gives an empty name, which Remove ignores.
    const std::string name = GetPopupName(popup);
    if (popup->GetComponent<IsEffectPopup>() || closeAnimation == PopupAnimation::None) {
        CloseAnimationEnd(popup);
    } else {
        std::vector<ParticleSystem*> particles;
        popup->GetComponentsInChildren(particles, true);
        for (ParticleSystem* p : particles) GameObject::Destroy(p);
        PopupBase* script = popup->GetComponent<PopupBase>();
        GameObject* parent = popup->parent();
        // A locked popup's parent is its own holder. Only the dark and blurred layers go now; the
        // holder and its collider stay, blocking input until CloseAnimationEnd.
        if (script && script->_tag == kLockTag && parent) {
            if (GameObject* alpha = parent->Find("BackgroundAlpha")) GameObject::Destroy(alpha);
            if (GameObject* blur = parent->Find("BackgroundBlur")) GameObject::Destroy(blur);
        } else if (parent) {
            if (GameObject* blur = parent->Find("BackgroundBlur"))
                StartRoutine(DestroyLater(Handle<GameObject>(blur), kBlurDestroyDelay));
        }
        // The callback runs later, when the manager or the popup may be gone, so it resolves both
        // handles again; CloseAnimationEnd accepts null.
        Handle<PopupManager> self(this);
        Handle<GameObject> target(popup);
        ClipSequence::Play(popup, AnimationName(closeAnimation), [self, target] {
            if (PopupManager* m = self.Get()) m->CloseAnimationEnd(target.Get());
        });
    }
    // With the entry gone, the closing popup no longer counts for depths, lookups or the back key,
    // and its name can be shown again while the clip still plays.
    Remove(name);
}

void PopupManager::CloseAnimationEnd(GameObject* popup) {
    if (!popup || popup->IsDestroyed()) return;
    PopupBase* script = popup->GetComponent<PopupBase>();
    // Runs while the object still exists. The override may destroy the popup itself, hence the
    // second IsDestroyed check.
    if (script) script->PopupCloseCall();
    if (!popup->IsDestroyed()) {
        GameObject* target = popup;
        // The holder is the parent, so destroying it takes the popup along; destroying only the
        // popup would leave the collider blocking input.
        if (script && script->_tag == kLockTag && popup->parent()) target = popup->parent();
        GameObject::Destroy(target);
    }
    Invoke(&PopupManager::UnloadUnusedAssets, kUnloadDelay);
}

void PopupManager::UnloadUnusedAssets() {
    ResManager::UnloadUnusedAssets();
}

Routine PopupManager::DestroyLater(Handle<GameObject> target, float seconds) {
    co_await WaitSeconds{seconds};
    if (GameObject* o = target.Get()) GameObject::Destroy(o);
}

bool PopupManager::CloseTopPopup() {
    GameObject* top = GetTopPopup();
    if (!top) return false;
    std::vector<UIButton*> buttons;
    top->GetComponentsInChildren(buttons, true);
    UIButton* chosen = nullptr;
    for (UIButton* b : buttons)
        if (b->gameObject()->activeInHierarchy() && b->gameObject()->name() == "Back") {
            chosen = b;
            break;
        }
    // Unlike "Back", a "Close" button is taken even when it is inactive.
    if (!chosen)
        for (UIButton* b : buttons)
            if (b->gameObject()->name() == "Close") {
                chosen = b;
                break;
            }
    if (!chosen || chosen->onClick.empty()) return false;
    // Copied before the call, because the handler may close the popup and destroy the button that
    // owns onClick.
    auto handler = chosen->onClick.front();
    handler();
    return true;
}

void PopupManager::CloseAllPopup() {
    // Close erases from _list, so the loop runs over a copy of the handles. The final clear drops
    // entries whose object was already gone, which Close skips.
    std::vector<Handle<GameObject>> open;
    for (const Entry& e : _list) open.push_back(e.popup);
    for (const auto& h : open) Close(h.Get(), PopupAnimation::None);
    _list.clear();
}

void PopupManager::AllActivePopup(bool isShow, GameObject* ignore) {
    for (const Entry& e : _list)
        if (GameObject* o = e.popup.Get(); o && o != ignore) o->SetActive(isShow);
}

void PopupManager::PopupInvoke(void (PopupBase::*method)(), float time) {
    for (const Entry& e : _list)
        if (PopupBase* p = e.script.Get()) p->Invoke(method, time);
}

void PopupManager::Update() {
    // Zero means no countdown. SetCloseAllPopup starts it at 0.5 seconds, and the frame that
    // brings it to zero or below resets it before closing everything, so it fires once.
    if (_allCloseTime <= 0.0f) return;
    _allCloseTime -= Time::deltaTime();
    Time::KeepAwake(std::max(0.0f, _allCloseTime));
    if (_allCloseTime <= 0.0f) {
        _allCloseTime = 0.0f;
        CloseAllPopup();
    }
}

std::vector<GameObject*> PopupManager::OpenPopups() const {
    std::vector<GameObject*> out;
    for (const Entry& e : _list)
        if (GameObject* o = e.popup.Get()) out.push_back(o);
    return out;
}
