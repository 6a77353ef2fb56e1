// Base of every loaded asset, and the registry of loaders by file ending.
//
// An asset is known by its resource path without ending ("InGame/Fx/Prefab_ComboFx")
// and its kind, which comes from the file ending. Assets are shared: whoever holds
// an AssetPtr keeps it loaded; unreferenced ones go when unused assets are released.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class AssetKind {
    Template,       // .prefab.xml
    Scene,          // .scene.xml
    Atlas,          // .atlas.xml (+ its .png)
    Texture,        // .png
    AnimationClip,  // .anim.xml
    AudioClip,      // .wav, .ogg
    Font,           // .ttf (dynamic) or .font.xml (bitmap)
    Text,           // .txt, .xml
    Material,       // .mat.xml
};

const char* AssetKindName(AssetKind kind);

class Asset {
  public:
    virtual ~Asset() = default;
    virtual AssetKind kind() const = 0;
    const std::string& name() const { return _name; }  // file name without ending
    const std::string& path() const { return _path; }  // resource path without ending
    void SetIdentity(std::string path, std::string name) {
        _path = std::move(path);
        _name = std::move(name);
    }

  private:
    std::string _path;
    std::string _name;
};

using AssetPtr = std::shared_ptr<Asset>;

template <class T>
std::shared_ptr<T> AssetCast(const AssetPtr& a) {
    return a && a->kind() == T::kKind ? std::static_pointer_cast<T>(a) : nullptr;
}

// Where a loader can fetch companion files (an atlas's PNG) from the same source
// (the built-in tree or a bundle), by resource path with ending.
using AssetBytesFetcher = std::function<bool(const std::string& pathWithEnding, std::vector<uint8_t>& out)>;

struct AssetLoadContext {
    std::string path;  // resource path without ending
    std::string name;
    std::string ending;  // ".png", ".atlas.xml", ...
    AssetBytesFetcher fetch;
};

using AssetLoader = std::function<AssetPtr(const std::vector<uint8_t>& bytes, const AssetLoadContext& ctx)>;

// The loaders by ending; each asset kind's owner registers its own loader.
class AssetLoaders {
  public:
    static void Register(const std::string& ending, AssetKind kind, AssetLoader loader);
    // Longest matching ending of a file name ("x.prefab.xml" -> ".prefab.xml").
    static bool Match(std::string_view fileName, std::string& ending, AssetKind& kind);
    static const AssetLoader* Find(const std::string& ending);
    static std::vector<std::string> Endings(AssetKind kind);
};
