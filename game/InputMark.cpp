/*
 * Awake picks the input source and loads the template once; Update then turns each touch that
 * began this frame, or a left mouse press, into a ShowMark call. ShowMark clones the template
 * under this object, makes sure the clone can play the clip and hands it to an AnimationSequence,
 * which removes it at the clip's end. Without a template both methods do nothing.
 */
#include "game/InputMark.h"

#include "data/ResManager.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/TypeRegistry.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/assets/TemplateAsset.h"
#include "framework/AnimationSequence.h"
#include "toolkit/UICamera.h"

QD_REGISTER_COMPONENT(InputMark)

void InputMark::Awake() {
    // The editor counts as a mouse device even for a mobile platform, so Update reads one source
    // and a press gets one mark.
    _useTouches = Application::isMobilePlatform() && !Application::isEditor();
    _prefabMark = ResManager::GetObject(kFolder, kPrefab);
    if (!_prefabMark) Debug::LogWarning("InputMark: no touch mark template, touches are not marked");
}

void InputMark::Update() {
    if (!_prefabMark) return;
    if (_useTouches) {
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Touch touch = Input::GetTouch(i);
            if (touch.phase == TouchPhase::Began) ShowMark(touch.position);
        }
    } else if (Input::GetMouseButtonDown(0)) {
        ShowMark(Input::mousePosition());
    }
}

GameObject* InputMark::ShowMark(glm::vec2 screenPosition) {
    if (!_prefabMark) return nullptr;
    GameObject* mark = ResManager::Instantiate(_prefabMark, gameObject());
    if (!mark) return nullptr;
    mark->transform().SetPosition(UICamera::ScreenToWorld(screenPosition));
    Animation* animation = mark->GetComponent<Animation>();
    if (!animation) animation = mark->AddComponent<Animation>();
    // The template's own clip wins; the shared one is loaded only when this state is missing.
    if (!animation->GetState(kClip))
        if (auto clip = AssetCast<AnimationClip>(ResManager::GetAnimationClip(kClipFolder, kClip)))
            animation->AddClip(clip, kClip);
    if (!animation->GetState(kClip)) {
        // Without its clip the mark would stay on screen.
        GameObject::Destroy(mark);
        return nullptr;
    }
    // Without a callback the sequence removes the mark when the clip ends.
    AnimationSequence::Add(mark)->PlaySequence(kClip);
    return mark;
}
