#include "framework/StandIns.h"

#include "engine/Time.h"
#include "framework/Log.h"

namespace {
struct Registered {
    std::map<std::string, std::shared_ptr<TemplateAsset>> templates;
    std::map<std::string, std::shared_ptr<AnimationClip>> clips;
};
Registered& Store() {
    static Registered r;
    return r;
}
}  // namespace

std::shared_ptr<TemplateAsset> ResManager::GetTemplate(const std::string& folder, const std::string& name) {
    auto& t = Store().templates;
    auto it = t.find(folder + name);
    return it == t.end() ? nullptr : it->second;
}

GameObject* ResManager::Instantiate(const std::shared_ptr<TemplateAsset>& prefab, GameObject* parent) {
    return prefab && prefab->build ? prefab->build(parent) : nullptr;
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
    auto it = c.find(folder + name);
    return it == c.end() ? nullptr : it->second;
}

std::shared_ptr<Texture> ResManager::GetTexture(const std::string&, const std::string&) {
    return std::make_shared<Texture>(4, 4);
}

void ResManager::RegisterTemplate(const std::string& folder, const std::string& name, TemplateAsset::Builder b) {
    Store().templates[folder + name] = std::make_shared<TemplateAsset>(std::move(b));
}

void ResManager::RegisterClip(const std::string& folder, const std::string& name, float length) {
    Store().clips[folder + name] = std::make_shared<AnimationClip>(name, length);
}

void ResManager::ClearRegistered() {
    Store() = Registered{};
    unloadRequests = 0;
    memoryClass = 3;
}

std::shared_ptr<Texture> MakeBackgroundTexture() { return std::make_shared<Texture>(1, 1); }

std::shared_ptr<Material> MakeBlurMaterial() {
    auto m = std::make_shared<Material>("Blur/Blur3");
    m->floats["_Radius"] = 3.0f;
    return m;
}

void DestroyParticles(GameObject*) {}
void AddInputMark(GameObject*) {}

void AnimationSequence::PlaySequence(const std::string& clipName, std::function<void()> callback) {
    playing = clipName;
    float length = 0.0f;
    if (Animation* a = GetComponent<Animation>())
        if (auto clip = a->GetClip(clipName)) length = clip->length;
    StartRoutine(Run(length, std::move(callback)));
}

Routine AnimationSequence::Run(float length, std::function<void()> callback) {
    if (length > 0.0f)
        co_await WaitSeconds{length};
    else
        co_await NextFrame{};
    playing.clear();
    if (callback) callback();
}

AnalyticsIntegration* AnalyticsIntegration::Instance() {
    static AnalyticsIntegration instance;
    return &instance;
}

void AnalyticsIntegration::LogScreen(const std::string& title) { Log::Normal("Analytics - LogScreen - " + title); }

void AnalyticsIntegration::LogTiming(const std::string&, int64_t, const std::string&) {
    Log::Normal("Analytics - LogTiming 2");
}
