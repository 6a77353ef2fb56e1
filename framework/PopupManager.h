// Opens and closes every popup of a scene. A popup is a class derived from
// PopupBase whose name is its class name without "Popup"; the manager
// instantiates "Prefab_Popup_" + name (from "Popup/", then "Common/"), gives
// it a depth above the open popups, optionally puts an input-blocking dark
// (and blurred) background behind it, wires its buttons to Message, plays
// the shared open and close clips and keeps the table of open popups.
//
//   auto* pause = PopupManager::Instance()->Show<PopupPause>(PopupManager::PopupAnimation::Open, true);
//   PopupManager::Instance()->Close<PopupPause>(PopupManager::PopupAnimation::Close);
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "framework/OverlayLook.h"

class PopupBase;
class AnimationClip;
class Material;
class Texture;
class TemplateAsset;

class PopupManager : public Component {
    QD_COMPONENT(PopupManager)
  public:
    using PopupAnimation = OverlayLook::PopupAnimation;
    static const char* AnimationName(PopupAnimation animation) {
        return OverlayLook::AnimationName(animation);
    }

    static constexpr int BaseDepth = 5000;
    static constexpr int DepthStep = 50;
    static constexpr float kAllCloseDelay = 0.5f;

    // The one of the loaded scene: made there on the first ask, as the program
    // registered it (app/AppServices); null, with a warning, when nothing did.
    static PopupManager* Instance();
    // Makes it in the loaded scene; the registry calls it when Find has none.
    static PopupManager* MakeInScene();
    // The manager when this scene has one; never creates it.
    static PopupManager* Find();

    template <class T>
    T* Show(PopupAnimation openAnimation, bool isLock) {
        return static_cast<T*>(ShowPopup(
            GetPopupName<T>(), [] { return std::unique_ptr<PopupBase>(new T()); }, openAnimation, isLock));
    }
    void Close(GameObject* popup, PopupAnimation closeAnimation);
    template <class T>
    void Close(PopupAnimation closeAnimation) {
        Close(GetPopup<T>(), closeAnimation);
    }

    template <class T>
    static std::string GetPopupName() {
        std::string name = T::kTypeName;
        return name.size() > 5 ? name.substr(5) : std::string();
    }
    std::string GetPopupName(GameObject* popup) const;

    template <class T>
    GameObject* GetPopup() const {
        return GetPopupByName(GetPopupName<T>());
    }
    template <class T>
    T* GetPopupScript() const {
        GameObject* o = GetPopup<T>();
        return o ? o->GetComponent<T>() : nullptr;
    }
    template <class T>
    bool IsOpenPopup() const {
        return GetPopup<T>() != nullptr;
    }
    GameObject* GetPopupByName(const std::string& name) const;
    PopupBase* GetPopupScriptByName(const std::string& name) const;

    GameObject* GetTopPopup() const;
    // The open popups, bottom first.
    std::vector<GameObject*> OpenPopups() const;
    // The back key: presses the top popup's "Back" (shown) or "Close" button.
    bool CloseTopPopup();
    void CloseAllPopup();
    void SetCloseAllPopup() { _allCloseTime = kAllCloseDelay; }
    void AllActivePopup(bool isShow, GameObject* ignore);
    // Schedules `method` on every open popup after `time` seconds.
    void PopupInvoke(void (PopupBase::*method)(), float time);
    bool CheckOpenPopup() const { return CheckOpenPopupCount() > 0; }
    int CheckOpenPopupCount() const;

    void AddForceDepth(const std::string& popupName, int depth) { _forceDepth[popupName] = depth; }
    int GetForceDepth(const std::string& popupName) const;
    int GetNextPopupDepth(const std::string& popupName) const;
    std::shared_ptr<TemplateAsset> GetPopupPrefab(const std::string& popupName);

    // Called by the open animation of a popup.
    void OpenAnimationAnd(GameObject* popup);
    void CloseAnimationEnd(GameObject* popup);
    // The shared clips, by animation (empty when missing).
    std::shared_ptr<AnimationClip> GetClip(PopupAnimation animation) const;

    void Update() override;
    void InitPopupManager();
    void UnloadUnusedAssets();

    float _allCloseTime = 0.0f;
    std::vector<std::string> _path;
    std::map<std::string, int> _forceDepth;
    OverlayLook _look;  // the clips and the holder's textures, shared in form with the message boxes

  private:
    struct Entry {
        std::string name;
        Handle<GameObject> popup;
        Handle<PopupBase> script;
    };
    using Factory = std::unique_ptr<PopupBase> (*)();
    PopupBase* ShowPopup(const std::string& name, Factory factory, PopupAnimation openAnimation, bool isLock);
    GameObject* MakeLockHolder(const std::string& name, int depth);
    void Remove(const std::string& name);
    Routine DestroyLater(Handle<GameObject> target, float seconds);

    std::map<std::string, std::shared_ptr<TemplateAsset>> _prefabList;
    std::vector<Entry> _list;  // open popups, in the order they were shown
};
