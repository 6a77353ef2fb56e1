/*
 * Finds assets by folder and name, and prepares the objects made from them. Lookup asks the
 * DataContainer first, then the bundle named after the path's first folder, then the asset
 * database and its exclude tree, and stores what it finds; the getters mostly filter that result
 * by kind. Awake installs the same search as the database's resolver, and OnDestroy takes it out.
 * Instantiate gives new objects the current effect volume and font. Releasing unused assets runs
 * apart from this, either on a countdown in Update or at once through ClearResource.
 */
#include "data/ResManager.h"

#include <algorithm>
#include <cctype>

#include "data/DataContainer.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Instantiate.h"
#include "engine/SceneLoader.h"
#include "engine/Services.h"
#include "engine/TypeRegistry.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Atlas.h"
#include "engine/assets/Font.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/audio/AudioSource.h"
#include "framework/base/Option.h"
#include "toolkit/UILabel.h"
#include "toolkit/UISprite.h"
#include "toolkit/UITexture.h"

QD_REGISTER_COMPONENT(ResManager)

namespace {
// Set once at start-up by the layers that own them.
ResManager::SoundEffectVolume& EffectVolume() {
    // A local static is built on the first call, so a source may be set however early in start-up.
    // Until then it is empty, which its users test before calling it.
    static ResManager::SoundEffectVolume source;
    return source;
}
ResManager::BitmapFontName& BitmapFont() {
    static ResManager::BitmapFontName source;
    return source;
}
}  // namespace

void ResManager::SetSoundEffectVolumeSource(SoundEffectVolume source) {
    EffectVolume() = std::move(source);
}
const ResManager::SoundEffectVolume& ResManager::SoundEffectVolumeSource() {
    return EffectVolume();
}
void ResManager::SetBitmapFontNameSource(BitmapFontName source) {
    BitmapFont() = std::move(source);
}

ResManager* ResManager::Instance() {
    return Services::Get<ResManager>();
}

void ResManager::Awake() {
    SetUpDevice(Application::isMobilePlatform(), Application::platform() == RuntimePlatform::Android,
                SystemInfo::systemMemorySize());
    // Asset references of templates and scenes look where every other lookup does.
    AssetDatabase::Current().SetResolver(
        [](const std::string& folder, const std::string& name, std::optional<AssetKind> kind) -> AssetPtr {
            if (kind) return FindTyped(folder, name, *kind);
            return Get(folder, name);
        });
}

void ResManager::OnDestroy() {
    // Destruction may come after the engine has gone, and then there is no database to reset.
    if (Engine::HasCurrent()) AssetDatabase::Current().SetResolver(nullptr);
}

// Classes rise with memory, 1 being the smallest. The limits lie a little above the round sizes,
// so 1024 MB still gives 1 and 2048 MB gives 2.
int ResManager::MemoryClass(int systemMemoryMB) {
    if (systemMemoryMB < 1030) return 1;
    if (systemMemoryMB < 2050) return 2;
    return 3;
}

void ResManager::SetUpDevice(bool isMobile, bool isAndroid, int systemMemoryMB) {
    _isAndroid = isAndroid;
    // Despite its name this holds the memory class, where a higher value means more memory;
    // devices that are not mobile count as 3.
    _isLowMemoryDevice = isMobile ? MemoryClass(systemMemoryMB) : 3;
    // Names already in the list are skipped, so calling this again adds no duplicates.
    for (const char* n : {"Piximisa_Number", "ImageNumber"})
        if (std::find(_ignoreFontName.begin(), _ignoreFontName.end(), n) == _ignoreFontName.end())
            _ignoreFontName.emplace_back(n);
}

// "Common/Patch/" gives "common.zip". A path without a slash has no bundle, and the empty result
// makes the callers skip that step.
std::string ResManager::BundleNameOf(const std::string& path) {
    size_t slash = path.find('/');
    if (path.empty() || slash == std::string::npos) return "";
    std::string name = path.substr(0, slash);
    // The cast matters for bytes above 127: tolower is undefined for negative values, which a
    // signed char would give.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name + ".zip";
}

AssetPtr ResManager::Get(const std::string& path, const std::string& name) {
    return Lookup(path, name, true);
}

AssetPtr ResManager::Lookup(const std::string& path, const std::string& name, bool logMissing) {
    DataContainer* dc = DataContainer::Instance();
    if (!dc || !Engine::HasCurrent()) return nullptr;
    // Joined without a separator, so `path` must bring its own closing slash: "Common/" and "Icon"
    // give "Common/Icon".
    const std::string key = path + name;
    if (AssetPtr cached = dc->GetData(key)) return cached;

    AssetPtr found;
    const std::string bundleName = BundleNameOf(path);
    // The bundle comes before the database, so its asset wins over one of the same name that the
    // database holds.
    if (!bundleName.empty())
        if (AssetBundlePtr bundle = dc->GetAssetBundle(bundleName)) found = bundle->LoadAsset(name);
    AssetDatabase& db = AssetDatabase::Current();
    if (!found) found = db.TryLoad(key);
    if (!found) found = db.TryLoad(AssetDatabase::kExcludeTree + key);
    // A miss is not remembered: the next request searches all the places again and may find what
    // has arrived since.
    if (!found) {
        if (logMissing) Debug::LogWarning("Resource not found: " + key);
        return nullptr;
    }
    dc->AddData(key, found);
    // Read back from the container, so this call hands out what later ones will get from it.
    return dc->GetData(key);
}

AssetPtr ResManager::FindTyped(const std::string& path, const std::string& name, AssetKind kind) {
    DataContainer* dc = DataContainer::Instance();
    if (!dc || !Engine::HasCurrent()) return nullptr;
    // A stored asset of another kind is passed over and the search goes on. The result is not
    // stored, because the container's key says nothing about the kind.
    if (AssetPtr cached = dc->GetData(path + name); cached && cached->kind() == kind) return cached;
    AssetPtr found;
    const std::string bundleName = BundleNameOf(path);
    if (!bundleName.empty())
        if (AssetBundlePtr bundle = dc->GetAssetBundle(bundleName)) found = bundle->LoadAsset(name, kind);
    AssetDatabase& db = AssetDatabase::Current();
    if (!found) found = db.TryLoad(path + name, kind);
    if (!found) found = db.TryLoad(AssetDatabase::kExcludeTree + path + name, kind);
    if (!found)
        Debug::LogWarning(std::string("Resource not found: ") + path + name + " (" + AssetKindName(kind) +
                          ")");
    return found;
}

std::vector<AssetPtr> ResManager::GetAll(const std::string& path, AssetKind kind) {
    std::vector<AssetPtr> out;
    DataContainer* dc = DataContainer::Instance();
    if (!dc || !Engine::HasCurrent()) return out;
    const std::string bundleName = BundleNameOf(path);
    if (!bundleName.empty())
        if (AssetBundlePtr bundle = dc->GetAssetBundle(bundleName)) out = bundle->LoadAllAssets(kind);
    AssetDatabase& db = AssetDatabase::Current();
    // The places are not merged: the first one that gives at least one asset supplies the whole
    // list.
    if (out.empty()) out = db.LoadFolder(path, kind);
    if (out.empty()) out = db.LoadFolder(AssetDatabase::kExcludeTree + path, kind);
    return out;
}

// Filters after the lookup: if the asset found first is of another kind, the answer is null and no
// further place is tried, unlike FindTyped.
AssetPtr ResManager::Typed(const std::string& path, const std::string& name, AssetKind kind) {
    AssetPtr a = Get(path, name);
    return a && a->kind() == kind ? a : nullptr;
}

std::shared_ptr<TemplateAsset> ResManager::GetObject(const std::string& path, const std::string& name) {
    return AssetCast<TemplateAsset>(Get(path, name));
}

std::shared_ptr<TemplateAsset> ResManager::GetObjectDirect(const std::string& path, const std::string& name) {
    return AssetCast<TemplateAsset>(Get(path, name));
}

GameObject* ResManager::Instantiate(const std::shared_ptr<TemplateAsset>& tmpl, GameObject* parent) {
    // The leading colons call the engine's function; without them the name would mean this method
    // itself.
    GameObject* object = ::Instantiate(tmpl, parent);
    if (!object) return nullptr;
    UpdateSoundVolume(object);
    UpdateUIFont(object);
    return object;
}

GameObject* ResManager::GetObject_Inst(const std::string& path, const std::string& name, GameObject* parent) {
    auto tmpl = GetObject(path, name);
    if (!tmpl) {
        Debug::LogError("Template to instantiate not found: " + path + name);
        return nullptr;
    }
    return Instantiate(tmpl, parent);
}

AssetPtr ResManager::GetAtlas(const std::string& path, const std::string& name) {
    return Typed(path, name, AssetKind::Atlas);
}
AssetPtr ResManager::GetToolkitAtlas(const std::string& path, const std::string& name) {
    return Typed(path, name, AssetKind::Atlas);
}
AssetPtr ResManager::GetUIFont(const std::string& path, const std::string& name) {
    return Typed(path, name, AssetKind::Font);
}
std::shared_ptr<TextAsset> ResManager::GetText(const std::string& path, const std::string& name) {
    return AssetCast<TextAsset>(Get(path, name));
}
AssetPtr ResManager::GetAnimationClip(const std::string& path, const std::string& name) {
    return Typed(path, name, AssetKind::AnimationClip);
}
AssetPtr ResManager::GetAudioClip(const std::string& path, const std::string& name) {
    // Sounds are looked for in several folders in turn; the sound manager reports what is missing.
    AssetPtr a = Lookup(path, name, false);
    return a && a->kind() == AssetKind::AudioClip ? a : nullptr;
}
AssetPtr ResManager::GetTexture2D(const std::string& path, const std::string& name) {
    return Typed(path, name, AssetKind::Texture);
}
AssetPtr ResManager::GetMaterial(const std::string& path, const std::string& name) {
    return Typed(path, name, AssetKind::Material);
}

// The full address is the key, and only the container is asked. Null means no picture is held for
// it, without a warning.
AssetPtr ResManager::GetDownloadTexture(const std::string& url) {
    DataContainer* dc = DataContainer::Instance();
    AssetPtr a = dc ? dc->GetData(url) : nullptr;
    return a && a->kind() == AssetKind::Texture ? a : nullptr;
}

void ResManager::SetAtlas(UISprite* sprite, const SpriteData& data) {
    if (!sprite) return;
    SetAtlas(sprite, data._folder, data._atlas);
    sprite->SetSpriteName(data._image);
}

void ResManager::SetAtlas(UISprite* sprite, const std::string& folder, const std::string& atlas) {
    if (!sprite) return;
    // Atlases are assets of their own here: the template object's atlas and the
    // toolkit atlas are the same lookup.
    AssetPtr a = GetAtlas(folder, atlas);
    if (!a) a = GetToolkitAtlas(folder, atlas);
    // When no atlas is found the sprite keeps the one it has.
    if (auto typed = AssetCast<Atlas>(a)) sprite->SetAtlas(typed);
}

void ResManager::SetFont(UILabel* label, const std::string& folder, const std::string& name) {
    if (!label) return;
    if (auto font = AssetCast<Font>(GetUIFont(folder, name))) label->SetFont(font);
}

void ResManager::SetTexture2D(UITexture* texture, const TextureData& data) {
    if (!texture) return;
    // A missing texture is passed on as null, where SetAtlas and SetFont leave the old asset in
    // place.
    texture->SetMainTexture(AssetCast<Texture>(GetTexture2D(data._folder, data._texture)));
}

void ResManager::UpdateSoundVolume(GameObject* object) {
    if (!object || !EffectVolume()) return;
    // The first pair of brackets fetches the stored source, the second calls it. It is asked once
    // per object, and all the audio sources found get the same volume.
    const float volume = EffectVolume()();
    std::vector<AudioSource*> sources;
    object->GetComponentsInChildren(sources, true);
    for (AudioSource* s : sources) s->SetVolume(volume);
}

std::string ResManager::DynamicFontName() {
    // The language matters in the editor alone; elsewhere the name is fixed.
    if (!Application::isEditor()) return "SeoulNamsanCEB_Dynamic";
    switch (Option::GetLanguage()) {
        case Option::Language::Japanese:
            return "Japan_Dynamic";
        case Option::Language::Korean:
            return "SeoulNamsanCEB_Dynamic";
        default:
            return "Global_Dynamic";
    }
}

void ResManager::UpdateUIFont(GameObject* object) {
    if (!object) return;
    auto font = AssetCast<Font>(GetUIFont("Font/", DynamicFontName()));
    if (!font) return;
    std::vector<UILabel*> labels;
    object->GetComponentsInChildren(labels, true);
    for (UILabel* label : labels) {
        // Labels whose bitmap font is on the ignore list keep it. When no source is set, or it
        // names no font, the label gets the dynamic one.
        std::optional<std::string> bitmap = BitmapFont() ? BitmapFont()(label) : std::nullopt;
        if (bitmap &&
            std::find(_ignoreFontName.begin(), _ignoreFontName.end(), *bitmap) != _ignoreFontName.end())
            continue;
        label->SetFont(font);
    }
}

void ResManager::UnloadUnusedAssets() {
    if (ResManager* m = Instance()) m->SetUnloadUnusedAssets();
}

// Each request sets the countdown back to its full length, so several in quick succession end in
// one release after the last. Android devices of memory class 1 do not schedule any, and a request
// during a running release is ignored.
void ResManager::SetUnloadUnusedAssets() {
    if ((!_isAndroid || _isLowMemoryDevice > 1) && !_isUnloadUnusedAssets)
        _unloadUnusedAssetsTime = kUnloadDelay;
}

void ResManager::CancelUnloadUnusedAssets() {
    // Stops only a countdown; a release that has begun runs to its end.
    if (!_isUnloadUnusedAssets) _unloadUnusedAssetsTime = 0.0f;
}

void ResManager::Update() {
    if (_isUnloadUnusedAssets || _unloadUnusedAssetsTime <= 0.0f) return;
    _unloadUnusedAssetsTime -= Time::deltaTime();
    // The subtraction can overshoot: 0.01 s left and a frame of 0.016 s give -0.006, which is
    // passed on as 0.
    Time::KeepAwake(std::max(0.0f, _unloadUnusedAssetsTime));
    // Landing on exactly 0 counts as run out too, so a scheduled release is never lost.
    if (_unloadUnusedAssetsTime <= 0.0f) {
        _unloadUnusedAssetsTime = 0.0f;
        StartUnloadUnusedAssets();
    }
}

void ResManager::StartUnloadUnusedAssets() {
    if (_isUnloadUnusedAssets) return;
    if (SceneManager::GetActiveSceneName() == "Loading") return;  // dropped, not deferred
    // Set before the routine starts, so no second release or countdown can begin until
    // CoroutineUnloadUnusedAssets clears it.
    _isUnloadUnusedAssets = true;
    StartRoutine(CoroutineUnloadUnusedAssets());
}

Routine ResManager::CoroutineUnloadUnusedAssets() {
    WaitFor release(AssetDatabase::Current().UnloadUnusedAssets());
    co_await release;
    _isUnloadUnusedAssets = false;
    NextFrame next;
    co_await next;
}

// Releases without the countdown and without looking at device or scene, then calls back. There is
// room for one callback: a later call made before the release ends replaces it.
void ResManager::ClearResource(CallBackClearResrouce callback) {
    ResManager* m = Instance();
    if (!m) return;
    m->_callBackClearResource = std::move(callback);
    // Drops a pending countdown, as the release started here does its work.
    m->_unloadUnusedAssetsTime = 0.0f;
    m->StartRoutine(m->CoroutineClearResource());
}

Routine ResManager::CoroutineClearResource() {
    WaitFor release(AssetDatabase::Current().UnloadUnusedAssets());
    co_await release;
    if (_callBackClearResource) {
        // Moved out and cleared before the call, so the callback may itself call ClearResource
        // without its new callback being wiped afterwards.
        CallBackClearResrouce callback = std::move(_callBackClearResource);
        _callBackClearResource = nullptr;
        callback();
    }
    NextFrame next;
    co_await next;
}

void ResManager::ClearAssetBundle(const std::string& name) {
    if (name.empty()) return;
    DataContainer* dc = DataContainer::Instance();
    if (!dc) return;
    // Takes either a resource path or a ready bundle name: "Common/Patch/" is turned into
    // "common.zip", while "common.zip" has no slash and is used as it is.
    dc->ClearData(name.find('/') != std::string::npos ? BundleNameOf(name) : name);
}
