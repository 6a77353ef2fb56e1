// The one door to every asset: a resource is a folder path ("InGame/Fx/") and a
// name ("Prefab_ComboFx"). A lookup tries the object cache, then the bundle of
// the path's first folder ("ingame.zip"), then the built-in tree, then the
// built-in tree under "ExcludeResource/"; what it finds is cached under the full
// name. The manager also times the release of unreferenced assets by the
// device's memory class.
//
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/SpriteData.h"
#include "data/TextureData.h"
#include "engine/Component.h"
#include "engine/assets/Asset.h"

class GameObject;
class TemplateAsset;
class TextAsset;
class UILabel;
class UISprite;
class UITexture;

class ResManager : public Component {
    QD_COMPONENT(ResManager)
  public:
    using CallBackClearResrouce = std::function<void()>;

    // The sound manager's sound-effect volume, for UpdateSoundVolume; set once by
    // the sound layer (without it the update leaves volumes alone).
    using SoundEffectVolume = std::function<float()>;
    static void SetSoundEffectVolumeSource(SoundEffectVolume source);
    static const SoundEffectVolume& SoundEffectVolumeSource();
    // The name of a label's bitmap font, nullopt when it has none. The toolkit's
    // labels draw dynamic fonts only, so by default no label has one.
    using BitmapFontName = std::function<std::optional<std::string>(const UILabel* label)>;
    static void SetBitmapFontNameSource(BitmapFontName source);

    static constexpr float kUnloadDelay = 5.0f;

    // The one built at start-up (app/AppServices); null, with a warning, when none was.
    static ResManager* Instance();

    static AssetPtr Get(const std::string& path, const std::string& name);
    // Get, with or without the log line for a resource found nowhere.
    static AssetPtr Lookup(const std::string& path, const std::string& name, bool logMissing);
    // Every asset of a kind in the folder: the bundle's, else the built-in tree's,
    // else those under "ExcludeResource/". Neither reads nor fills the cache.
    static std::vector<AssetPtr> GetAll(const std::string& path, AssetKind kind);
    template <class T>
    static std::vector<std::shared_ptr<T>> Get(const std::string& path) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& a : GetAll(path, T::kKind))
            if (auto t = AssetCast<T>(a)) out.push_back(t);
        return out;
    }

    // Template objects. The sound and font updates act on instances: they run in
    // GetObject_Inst and Instantiate below.
    static std::shared_ptr<TemplateAsset> GetObject(const std::string& path, const std::string& name);
    static std::shared_ptr<TemplateAsset> GetObjectDirect(const std::string& path, const std::string& name);
    static GameObject* GetObject_Inst(const std::string& path, const std::string& name,
                                      GameObject* parent = nullptr);
    // Instantiates a template with the sound and font updates.
    static GameObject* Instantiate(const std::shared_ptr<TemplateAsset>& tmpl, GameObject* parent = nullptr);

    static AssetPtr GetAtlas(const std::string& path, const std::string& name);
    static AssetPtr GetToolkitAtlas(const std::string& path, const std::string& name);
    static AssetPtr GetUIFont(const std::string& path, const std::string& name);
    static std::shared_ptr<TextAsset> GetText(const std::string& path, const std::string& name);
    static AssetPtr GetAnimationClip(const std::string& path, const std::string& name);
    static AssetPtr GetAudioClip(const std::string& path, const std::string& name);
    static AssetPtr GetTexture2D(const std::string& path, const std::string& name);
    static AssetPtr GetMaterial(const std::string& path, const std::string& name);
    static AssetPtr GetDownloadTexture(const std::string& url);

    static void SetAtlas(UISprite* sprite, const SpriteData& data);
    static void SetAtlas(UISprite* sprite, const std::string& folder, const std::string& atlas);
    static void SetFont(UILabel* label, const std::string& folder, const std::string& name);
    static void SetTexture2D(UITexture* texture, const TextureData& data);

    static void UpdateSoundVolume(GameObject* object);
    static void UpdateUIFont(GameObject* object);
    // The dynamic font of the running build and language.
    static std::string DynamicFontName();

    static void ClearResource(CallBackClearResrouce callback);
    static void UnloadUnusedAssets();
    void SetUnloadUnusedAssets();
    void CancelUnloadUnusedAssets();
    void StartUnloadUnusedAssets();
    static void ClearAssetBundle(const std::string& name);

    int IsLowMemoryDevice() const { return _isLowMemoryDevice; }
    // Memory class of a device: 1 below 1030 MB, 2 below 2050 MB, else 3.
    static int MemoryClass(int systemMemoryMB);
    // Device set-up, done when the manager is made; tests call it with other devices.
    void SetUpDevice(bool isMobile, bool isAndroid, int systemMemoryMB);

    // "InGame/Fx/" -> "ingame.zip"; "" for a path without "/".
    static std::string BundleNameOf(const std::string& path);

    float unloadCountdown() const { return _unloadUnusedAssetsTime; }
    bool releasing() const { return _isUnloadUnusedAssets; }

    static inline std::vector<std::string> _ignoreFontName;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    static AssetPtr Typed(const std::string& path, const std::string& name, AssetKind kind);
    // A lookup of one kind, for references that name their kind; not cached.
    static AssetPtr FindTyped(const std::string& path, const std::string& name, AssetKind kind);
    Routine CoroutineUnloadUnusedAssets();
    Routine CoroutineClearResource();

    CallBackClearResrouce _callBackClearResource;
    float _unloadUnusedAssetsTime = 0.0f;
    bool _isUnloadUnusedAssets = false;
    int _isLowMemoryDevice = 3;
    bool _isAndroid = false;
};
