/*
 * Turns resource paths into loaded assets. A lookup by kind goes from TryLoad through the cache to
 * LoadFile, which tries the kind's endings, reads the bytes and passes them to the loader for that
 * ending; LoadFolder repeats this for the files it finds in a directory. Fonts take a side path,
 * so that files with equal bytes share one face. Work queued by RunLater waits in a list until
 * ProcessPending runs on a later frame. With an empty root, file lookups find nothing.
 */
#include "engine/assets/AssetDatabase.h"

#include <algorithm>
#include <filesystem>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/FileReader.h"
#include "engine/assets/Font.h"
#include "engine/audio/AudioClip.h"

namespace fs = std::filesystem;

namespace {
// The kind is part of the key, so an atlas and a texture with the same path get separate entries:
// path "a/b" with kind value 2 gives "a/b|2".
std::string CacheKey(const std::string& path, AssetKind kind) {
    return path + "|" + std::to_string(static_cast<int>(kind));
}

std::string NameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The lookup without a kind walks this list, so a kind left out of it can be found only by asking
// for it.
constexpr AssetKind kAllKinds[] = {AssetKind::Template, AssetKind::Scene,         AssetKind::Atlas,
                                   AssetKind::Texture,  AssetKind::AnimationClip, AssetKind::AudioClip,
                                   AssetKind::Font,     AssetKind::Text,          AssetKind::Material};
}  // namespace

// Paths are joined with their own slash, so "assets//" is cut to "assets"; a lone "/" stays.
AssetDatabase::AssetDatabase(std::string assetsDir) : _root(std::move(assetsDir)) {
    while (_root.size() > 1 && _root.back() == '/') _root.pop_back();
}

AssetDatabase& AssetDatabase::Current() {
    return Engine::Current().assets();
}

// Compares whole parts between slashes: "a/../b" is refused at its second part, while "a..b"
// passes because no part equals "..".
bool AssetDatabase::IsSafePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos || path.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part(path.data() + start,
                              (slash == std::string::npos ? path.size() : slash) - start);
        if (part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

bool AssetDatabase::ReadFile(const std::string& pathWithEnding, std::vector<uint8_t>& out) const {
    if (!IsSafePath(pathWithEnding)) {
        Debug::LogWarning("Refused resource path: " + pathWithEnding);
        return false;
    }
    if (_root.empty()) return false;  // no tree: never read from the file system's root
    std::string error;
    if (FileReader::Read(_root + "/" + pathWithEnding, out, error)) return true;
    // A missing file is an ordinary miss and stays quiet; other read failures are logged.
    if (!FileReader::IsMissing(_root + "/" + pathWithEnding))
        Debug::LogError("Cannot read a resource: " + error);
    return false;
}

bool AssetDatabase::Exists(const std::string& path, AssetKind kind) const {
    if (_root.empty() || !IsSafePath(path)) return false;
    std::error_code ec;
    for (const std::string& ending : AssetLoaders::Endings(kind))
        if (fs::is_regular_file(_root + "/" + path + ending, ec)) return true;
    return false;
}

// `path` comes without its ending. The loader gets `fetch` for companion files, and the identity
// is set here once it succeeds.
AssetPtr AssetDatabase::LoadBytes(const std::vector<uint8_t>& bytes, const std::string& path,
                                  const std::string& ending, const AssetBytesFetcher& fetch) {
    const AssetLoader* loader = AssetLoaders::Find(ending);
    if (!loader) {
        Debug::LogWarning("No loader for " + ending + " files: " + path);
        return nullptr;
    }
    AssetLoadContext ctx{path, NameOf(path), ending, fetch};
    AssetPtr asset = (*loader)(bytes, ctx);
    if (asset) asset->SetIdentity(path, ctx.name);
    return asset;
}

// The first ending with a file on disk decides the result: if that file cannot be read or parsed,
// the remaining endings are not tried.
AssetPtr AssetDatabase::LoadFile(const std::string& path, AssetKind kind) {
    if (_root.empty()) return nullptr;
    if (!IsSafePath(path)) {
        Debug::LogWarning("Refused resource path: " + path);
        return nullptr;
    }
    std::error_code ec;
    for (const std::string& ending : AssetLoaders::Endings(kind)) {
        const std::string file = _root + "/" + path + ending;
        if (!fs::is_regular_file(file, ec)) continue;
        std::vector<uint8_t> bytes;
        if (!ReadFile(path + ending, bytes)) return nullptr;
        const bool font = kind == AssetKind::Font;
        if (font) {
            // Sharing is tried before parsing. This branch bypasses LoadBytes, so it has to set
            // the identity itself.
            if (AssetPtr shared = ShareFont(bytes)) {
                shared->SetIdentity(path, NameOf(path));
                return shared;
            }
        }
        // Companion files go through ReadFile, so names taken from inside an asset get the same
        // path check.
        AssetBytesFetcher fetch = [this](const std::string& other, std::vector<uint8_t>& out) {
            return ReadFile(other, out);
        };
        AssetPtr asset = LoadBytes(bytes, path, ending, fetch);
        if (font) NoteFont(bytes, asset);
        // Long sounds (music) stream from their file when played.
        if (asset && asset->kind() == AssetKind::AudioClip && bytes.size() >= kClipFromFileBytes)
            static_cast<AudioClip&>(*asset).ReadFromFile(file);
        return asset;
    }
    return nullptr;
}

namespace {
// Equal bytes give equal hashes, but different files may collide, which is why ShareFont also
// compares the bytes.
size_t ContentHash(const std::vector<uint8_t>& bytes) {
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
}  // namespace

AssetPtr AssetDatabase::ShareFont(const std::vector<uint8_t>& bytes) {
    const auto [first, last] = _fontsByContent.equal_range(ContentHash(bytes));
    for (auto it = first; it != last; ++it) {
        std::shared_ptr<Font> other = it->second.lock();
        // Not another file of the same hash.
        if (other && other->bytes() == bytes) {
            std::shared_ptr<Font> font = Font::SharingFace(*other);
            // Recording the new font lets later loads find it once the first one is gone. The
            // insert may rehash the map and invalidate `it`, so the loop must not continue after
            // it.
            NoteFont(bytes, font);
            return font;
        }
    }
    return nullptr;
}

// The table holds weak pointers, so it neither keeps a font alive nor raises the use count that
// DropUnused tests. The kind check makes the static cast below valid.
void AssetDatabase::NoteFont(const std::vector<uint8_t>& bytes, const AssetPtr& asset) {
    if (!asset || asset->kind() != AssetKind::Font) return;
    // Fonts gone since leave their entries behind; they are few.
    std::erase_if(_fontsByContent, [](const auto& e) { return e.second.expired(); });
    _fontsByContent.emplace(ContentHash(bytes), std::static_pointer_cast<Font>(asset));
}

// Only successes of the requested kind are cached; a miss goes back to the disk on the next call.
AssetPtr AssetDatabase::TryLoad(const std::string& path, AssetKind kind) {
    const std::string key = CacheKey(path, kind);
    if (auto it = _cache.find(key); it != _cache.end()) return it->second;
    AssetPtr asset = LoadFile(path, kind);
    if (asset && asset->kind() == kind) {
        _cache[key] = asset;
        return asset;
    }
    return nullptr;
}

AssetPtr AssetDatabase::TryLoad(const std::string& path) {
    for (AssetKind kind : kAllKinds)
        if (AssetPtr a = TryLoad(path, kind)) return a;
    return nullptr;
}

AssetPtr AssetDatabase::Load(const std::string& path, AssetKind kind) {
    AssetPtr a = TryLoad(path, kind);
    if (!a) Debug::LogWarning(std::string("Asset not found: ") + path + " (" + AssetKindName(kind) + ")");
    return a;
}

AssetPtr AssetDatabase::Load(const std::string& path) {
    AssetPtr a = TryLoad(path);
    if (!a) Debug::LogWarning("Asset not found: " + path);
    return a;
}

// An empty folder name means the whole tree, so it skips the path check that would refuse it.
std::vector<AssetPtr> AssetDatabase::LoadFolder(const std::string& folder, AssetKind kind) {
    std::vector<AssetPtr> out;
    if (!folder.empty() && !IsSafePath(folder)) {
        Debug::LogWarning("Refused resource path: " + folder);
        return out;
    }
    if (_root.empty()) return out;
    const fs::path dir = fs::path(_root) / folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    std::vector<std::string> paths;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string ending;
        AssetKind k;
        const std::string file = it->path().filename().string();
        if (!AssetLoaders::Match(file, ending, k) || k != kind) continue;
        // Paths are relative to the root, not to `folder`, so they give the same cache keys as
        // direct loads: "InGame/Fx/A.prefab.xml" loses its 11-character ending and becomes
        // "InGame/Fx/A".
        std::string rel = fs::relative(it->path(), _root, ec).generic_string();
        paths.push_back(rel.substr(0, rel.size() - ending.size()));
    }
    // Directory order is unspecified, so sorting fixes the result order. It also brings equal
    // paths together for unique, as when one asset name exists with two endings of the same kind.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    for (const std::string& p : paths)
        if (AssetPtr a = TryLoad(p, kind)) out.push_back(a);
    return out;
}

// A use count of 1 means that only the cache holds the asset. If a texture's key sorts before that
// of the atlas holding it, the first pass sees a count of 2 and keeps it, then drops the atlas;
// the second pass drops the texture, and a third finds nothing and ends the loop.
size_t AssetDatabase::DropUnused() {
    size_t dropped = 0;
    // An asset may hold another (an atlas its texture): repeat until nothing more goes.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto it = _cache.begin(); it != _cache.end();) {
            if (it->second.use_count() == 1) {
                it = _cache.erase(it);
                ++dropped;
                changed = true;
            } else {
                ++it;
            }
        }
    }
    return dropped;
}

AsyncOperationPtr AssetDatabase::UnloadUnusedAssets() {
    auto op = std::make_shared<AsyncOperation>();
    RunLater([this, op] {
        DropUnused();
        op->Complete();
    });
    return op;
}

// Without a current engine the work is stamped with frame 0 and becomes due from frame 1 on.
void AssetDatabase::RunLater(std::function<void()> work) {
    _pending.push_back({Engine::HasCurrent() ? Time::frameCount() : 0, std::move(work)});
}

void AssetDatabase::ProcessPending() {
    if (_pending.empty()) return;
    const uint64_t now = Time::frameCount();
    // Work queued on frame 10 runs on frame 11 at the earliest, in queue order. Due items move to
    // a local list first because they may call RunLater, which appends to _pending and would upset
    // a loop over it.
    std::vector<Deferred> due, later;
    for (auto& d : _pending) (d.frame < now ? due : later).push_back(std::move(d));
    _pending = std::move(later);  // work queued by `due` waits for the next frame
    for (auto& d : due) d.work();
}

// An installed resolver decides alone, with no fallback to this tree. Otherwise the two strings
// are joined as they are, so `folder` needs its trailing slash: "InGame/Fx/" and "Glow" try
// "InGame/Fx/Glow", then "ExcludeResource/InGame/Fx/Glow".
AssetPtr AssetDatabase::Resolve(const std::string& folder, const std::string& name,
                                std::optional<AssetKind> kind) {
    if (_resolver) return _resolver(folder, name, kind);
    for (const std::string& path : {folder + name, std::string(kExcludeTree) + folder + name})
        if (AssetPtr a = kind ? TryLoad(path, *kind) : TryLoad(path)) return a;
    return nullptr;
}
