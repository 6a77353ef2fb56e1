/*
 * Holds the resources that modal overlays share and applies them to each overlay. Load fills the
 * clip array and the background assets; the const methods only hand them out, so Load has to run
 * first. An enum value serves as array index and, through AnimationName, as clip name.
 */
#include "framework/OverlayLook.h"

#include "data/ResManager.h"
#include "engine/GameObject.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "framework/PopupBackground.h"
#include "toolkit/UIPanel.h"

const char* OverlayLook::AnimationName(PopupAnimation animation) {
    switch (animation) {
        case PopupAnimation::None:
            return "None";
        case PopupAnimation::Open:
            return "Open";
        case PopupAnimation::Close:
            return "Close";
        default:
            return "Max";
    }
}

void OverlayLook::Load() {
    _backgroundTexture = PopupBackground::MakeTexture();
    _backgroundMaterial = PopupBackground::MakeBlurMaterial();
    // Max is the array size as well as the end mark, so a new animation goes before it and needs a
    // name in AnimationName. Open, for example, loads "Popup_Open" into slot 1.
    for (int i = 0; i < static_cast<int>(PopupAnimation::Max); ++i)
        _animationList[i] = AssetCast<AnimationClip>(ResManager::GetAnimationClip(
            "Common/Animation/", std::string("Popup_") + AnimationName(static_cast<PopupAnimation>(i))));
}

// Max or an out-of-range cast gives an empty pointer instead of a read past the array.
std::shared_ptr<AnimationClip> OverlayLook::GetClip(PopupAnimation animation) const {
    const int i = static_cast<int>(animation);
    return i >= 0 && i < static_cast<int>(PopupAnimation::Max) ? _animationList[i] : nullptr;
}

void OverlayLook::AddClips(GameObject* overlay) const {
    Animation* animation = overlay->GetComponent<Animation>();
    if (!animation) animation = overlay->AddComponent<Animation>();
    // A clip that failed to load is skipped; the others keep their names.
    for (int i = 0; i < static_cast<int>(PopupAnimation::Max); ++i)
        if (_animationList[i])
            animation->AddClip(_animationList[i], AnimationName(static_cast<PopupAnimation>(i)));
}

GameObject* OverlayLook::MakeHolder(GameObject* parent, const std::string& name, int depth,
                                    const glm::vec3& colliderSize) const {
    return PopupBackground::MakeHolder(parent, name, depth, colliderSize, _backgroundTexture,
                                       _backgroundMaterial);
}

UIPanel* OverlayLook::PanelOf(GameObject* overlay) {
    UIPanel* panel = overlay->GetComponent<UIPanel>();
    return panel ? panel : overlay->AddComponent<UIPanel>();
}
