/*
 * Finds templates and animation clips by folder plus name, preferring entries registered in memory
 * over the asset database, and takes textures from the database directly. Registration and lookup
 * share the one Store, which ClearRegistered empties. The file also builds a background texture
 * and a blur material, and runs a single-clip AnimationSequence that calls back when the clip's
 * time is up.
 */
#include "framework/StandIns.h"

#include "engine/Format.h"
#include "engine/Instantiate.h"
#include "engine/Time.h"
#include "engine/assets/AssetDatabase.h"
#include "framework/Log.h"

// The animation component is not registered by name by its own library yet.
QD_REGISTER_COMPONENT(Animation)

namespace {
struct Registered {
    std::map<std::string, std::shared_ptr<TemplateAsset>> templates;
    std::map<std::string, std::shared_ptr<AnimationClip>> clips;
};
// A function-local static is built on first use, so registration also works during the static
// initialization of other files.
Registered& Store() {
    static Registered r;
    return r;
}
}  // namespace

std::shared_ptr<TemplateAsset> ResManager::GetTemplate(const std::string& folder, const std::string& name) {
    auto& t = Store().templates;
    // The key is plain concatenation, so the folder must bring its own slash: "UI/" and "Popup"
    // give "UI/Popup".
    if (auto it = t.find(folder + name); it != t.end()) return it->second;
    return AssetCast<TemplateAsset>(AssetDatabase::Current().TryLoad(folder + name, AssetKind::Template));
}

GameObject* ResManager::Instantiate(const std::shared_ptr<TemplateAsset>& prefab, GameObject* parent) {
    // The leading :: is needed; without it the name would resolve to the member overloads instead
    // of the engine function.
    return prefab ? ::Instantiate(prefab, parent) : nullptr;
}

GameObject* ResManager::Instantiate(const std::string& folder, const std::string& name, GameObject* parent) {
    auto prefab = GetTemplate(folder, name);
    if (!prefab) {
        Log::Error("Template " + folder + name + " is missing");
        return nullptr;
    }
    return Instantiate(prefab, parent);
}

std::shared_ptr<AnimationClip> ResManager::GetAnimationClip(const std::string& folder, const std::string& name) {
    auto& c = Store().clips;
    if (auto it = c.find(folder + name); it != c.end()) return it->second;
    return AssetCast<AnimationClip>(AssetDatabase::Current().TryLoad(folder + name, AssetKind::AnimationClip));
}

std::shared_ptr<Texture> ResManager::GetTexture(const std::string& folder, const std::string& name) {
    return AssetCast<Texture>(AssetDatabase::Current().Load(folder + name, AssetKind::Texture));
}

bool ResManager::RegisterTemplate(const std::string& folder, const std::string& name, const std::string& xml) {
    auto t = TemplateAsset::Parse(std::vector<uint8_t>(xml.begin(), xml.end()), folder + name);
    // A failed parse leaves an earlier entry under the same key untouched, while a successful one
    // replaces it.
    if (!t) return false;
    t->SetIdentity(folder + name, name);
    Store().templates[folder + name] = t;
    return true;
}

void ResManager::RegisterClip(const std::string& folder, const std::string& name, float length) {
    Store().clips[folder + name] = AnimationClip::Create(name, length);
}

void ResManager::ClearRegistered() {
    // Templates and clips that callers still hold stay alive through their shared pointers.
    Store() = Registered{};
    unloadRequests = 0;
    memoryClass = 3;
}

std::shared_ptr<Texture> MakeBackgroundTexture() { return Texture::Create(1, 1, 0xFFFFFFFFu); }

std::shared_ptr<Material> MakeBlurMaterial() {
    // The format gives the name "Blur/Blur3".
    auto m = Material::Create(Format("Blur/Blur{0}", 3));
    m->SetFloat("_Radius", 3.0f);
    return m;
}

void DestroyParticles(GameObject*) {}
void AddInputMark(GameObject*) {}

void AnimationSequence::PlaySequence(const std::string& clipName, std::function<void()> callback) {
    playing = clipName;
    // Stays 0 without an Animation, a matching state or its clip. Run then waits one frame
    // instead, so the callback still comes, and not from inside this call.
    float length = 0.0f;
    if (Animation* a = GetComponent<Animation>())
        if (AnimationState* state = a->GetState(clipName); state && state->clip()) {
            length = state->clip()->length();
            a->Play(clipName);
        }
    StartRoutine(Run(length, std::move(callback)));
}

// The callback is taken by value so that the coroutine owns it after PlaySequence has returned.
Routine AnimationSequence::Run(float length, std::function<void()> callback) {
    if (length > 0.0f)
        co_await WaitSeconds{length};
    else
        co_await NextFrame{};
    // Cleared before the callback, so that a clip started from within it keeps its name in
    // playing.
    playing.clear();
    if (callback) callback();
}


