// Minimal local versions of pieces other folders provide (resource manager,
// animation sequences, sound, notifications, tables) and the includes of the
// merged ones,
// so the framework builds and its tests run before those land. Each block
// goes once the real one is merged.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/TypeRegistry.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "services/AnalyticsIntegration.h"
#include "toolkit/BoxCollider.h"
#include "toolkit/UIButton.h"
#include "toolkit/UIInput.h"
#include "toolkit/UISlider.h"
#include "toolkit/UICamera.h"
#include "toolkit/UILabel.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UITexture.h"

// --- assets -------------------------------------------------------------------

class ResManager {
public:
    // Templates registered by folder and name (tests) come first, then the built-in tree.
    static std::shared_ptr<TemplateAsset> GetTemplate(const std::string& folder, const std::string& name);
    static GameObject* Instantiate(const std::shared_ptr<TemplateAsset>& prefab, GameObject* parent);
    static GameObject* Instantiate(const std::string& folder, const std::string& name, GameObject* parent);
    static std::shared_ptr<AnimationClip> GetAnimationClip(const std::string& folder, const std::string& name);
    static std::shared_ptr<Texture> GetTexture(const std::string& folder, const std::string& name);
    static int MemoryClass() { return memoryClass; }
    static void UnloadUnusedAssets() { ++unloadRequests; }
    static void CancelUnloadUnusedAssets() {}

    // Registered by tests and by the built-in template set.
    static bool RegisterTemplate(const std::string& folder, const std::string& name, const std::string& xml);
    static void RegisterClip(const std::string& folder, const std::string& name, float length);
    static void ClearRegistered();
    static inline int memoryClass = 3;
    static inline int unloadRequests = 0;
};

std::shared_ptr<Texture> MakeBackgroundTexture();
std::shared_ptr<Material> MakeBlurMaterial();
void DestroyParticles(GameObject* root);
void AddInputMark(GameObject* root);

// --- animation ----------------------------------------------------------------

class AnimationSequence : public Component {
    QD_COMPONENT(AnimationSequence)
public:
    void PlaySequence(const std::string& clipName, std::function<void()> callback);
    std::string playing;

private:
    Routine Run(float length, std::function<void()> callback);
};

// --- sound, analytics, notifications, tables ----------------------------------

class SoundManager {
public:
    static void StopSound() { ++stopCount; }
    static void UpdateButtonSound(GameObject*) {}
    static void ApplyEffectVolume(GameObject*) {}
    static void SetClickSoundVolume(GameObject*, float) {}
    static inline int stopCount = 0;
};

class PushHandler {
public:
    static void CancelAllLocalPush() {}
    static void ClearPush() {}
    static void LocalPush() {}
};

class TableManager {
public:
    static std::string String(int) { return ""; }
    static std::string CommonString(int) { return ""; }
};
