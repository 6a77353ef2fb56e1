/*
 * Opens a zip archive held in memory as a bundle of assets and loads its entries on request.
 * LoadFromFile reads the bytes and hands them to LoadFromMemory, which opens the archive and has
 * Open index the entries by name, ending and kind. The LoadAsset and LoadAllAssets calls pick
 * entries from that index and go through LoadEntry, which caches by full entry name and decodes
 * the bytes from ReadEntry with the asset database. Unload closes the archive, after which the
 * index can still be queried but loads give nothing. The async variants run the same loads from a
 * callback queued on the asset database.
 */
#include "engine/assets/AssetBundle.h"

#include <zip.h>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/FileReader.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/BundleManifest.h"
#include "engine/assets/TextAsset.h"

namespace {
// Bundles hold small game assets; a bigger entry is a broken or hostile archive.
constexpr uint64_t kMaxEntryBytes = 256ull << 20;

// The order in which LoadAsset without a kind tries the kinds: if "Combo" exists as both a
// template and a texture, the template wins. A kind left out of this list is never found by that
// overload.
constexpr AssetKind kKindOrder[] = {AssetKind::Template, AssetKind::Scene,         AssetKind::Atlas,
                                    AssetKind::Texture,  AssetKind::AnimationClip, AssetKind::AudioClip,
                                    AssetKind::Font,     AssetKind::Text,          AssetKind::Material};
}  // namespace

AssetBundle::~AssetBundle() {
    Unload(true);
}

// Accepts relative names with forward slashes only. The loop compares whole path parts, so
// "a/../b" is refused while "a..b" passes.
bool AssetBundle::IsSafeEntryName(const std::string& entry) {
    if (entry.empty() || entry.front() == '/' || entry.find('\\') != std::string::npos ||
        entry.find('\0') != std::string::npos || entry.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    while (true) {
        size_t slash = entry.find('/', start);
        std::string part =
            entry.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

bool AssetBundle::Open(zip* archive, const std::string& name) {
    // The bundle owns the archive from here on; Unload discards it.
    _archive = archive;
    _name = name;
    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!raw) continue;
        std::string full(raw);
        if (!full.empty() && full.back() == '/') continue;  // a folder
        if (!IsSafeEntryName(full)) {
            Debug::LogWarning("Bundle " + name + ": refused entry \"" + full + "\" (outside the bundle)");
            continue;
        }
        Entry e;
        e.fullName = full;
        size_t slash = full.rfind('/');
        e.fileName = slash == std::string::npos ? full : full.substr(slash + 1);
        if (!AssetLoaders::Match(e.fileName, e.ending, e.kind)) {
            // An entry with an unknown ending is still listed and can be read as raw bytes, but
            // its empty ending makes the LoadAsset calls pass over it, although its kind says
            // Text.
            e.ending.clear();
            e.kind = AssetKind::Text;
            e.stem = e.fileName;
        } else {
            e.stem = e.fileName.substr(0, e.fileName.size() - e.ending.size());
        }
        // The index within the archive, not within _entries: the two differ once a folder or a
        // refused entry has been skipped.
        e.index = static_cast<uint64_t>(i);
        _entries.push_back(std::move(e));
    }
    return true;
}

AssetBundlePtr AssetBundle::LoadFromFile(const std::string& file, const std::string& name) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!FileReader::Read(file, bytes, error, kMaxBundleBytes)) {
        Debug::LogWarning("Bundle " + file + " could not be opened: " + error);
        return nullptr;
    }
    // Without a given name the bundle takes the file's own: "data/ui.zip" becomes "ui.zip".
    const size_t slash = file.rfind('/');
    return LoadFromMemory(std::move(bytes), !name.empty()                ? name
                                            : slash == std::string::npos ? file
                                                                         : file.substr(slash + 1));
}

AssetBundlePtr AssetBundle::LoadFromMemory(std::vector<uint8_t> bytes, const std::string& name) {
    AssetBundlePtr bundle(new AssetBundle());
    // The zip source reads straight from this buffer without owning it (the 0 passed below), so
    // the bytes must stay unchanged in the bundle for as long as the archive is open.
    bundle->_memory = std::move(bytes);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source =
        zip_source_buffer_create(bundle->_memory.data(), bundle->_memory.size(), 0, &error);
    zip* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        Debug::LogWarning("Bundle " + name + " could not be opened: " + zip_error_strerror(&error));
        // Only a successful open takes over the source; after a failed one it must be freed here.
        if (source) zip_source_free(source);
        zip_error_fini(&error);
        return nullptr;
    }
    zip_error_fini(&error);
    bundle->Open(archive, name);
    return bundle;
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& file) {
    auto request = std::make_shared<AssetBundleCreateRequest>();
    // The callback holds a reference to the request, so it can be completed even if the caller has
    // dropped it.
    AssetDatabase::Current().RunLater([request, file] {
        request->assetBundle = LoadFromFile(file);
        if (request->assetBundle)
            request->Complete();
        else
            request->Fail("bundle not opened: " + file);
    });
    return request;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    for (auto& e : _entries) out.push_back(e.fullName);
    return out;
}

bool AssetBundle::Contains(const std::string& name) const {
    for (auto& e : _entries)
        if (e.stem == name || e.fileName == name || e.fullName == name) return true;
    return false;
}

// Reads one entry's bytes, first by exact full name, then by file name alone. On false, `out` may
// be untouched or hold a partial read, so callers must not use it.
bool AssetBundle::ReadEntry(const std::string& entry, std::vector<uint8_t>& out) {
    if (!_archive) return false;
    const Entry* found = nullptr;
    for (auto& e : _entries)
        if (e.fullName == entry) found = &e;
    if (!found) {
        // Loaders ask for companions by resource path: match the file name.
        size_t slash = entry.rfind('/');
        std::string file = slash == std::string::npos ? entry : entry.substr(slash + 1);
        // The folder is ignored here: a request for "InGame/Fx/Combo.png" is met by
        // "ui/Combo.png", and the first match in archive order wins.
        for (auto& e : _entries)
            if (!found && e.fileName == file) found = &e;
    }
    if (!found) return false;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(_archive, found->index, 0, &st) != 0) return false;
    if ((st.valid & ZIP_STAT_SIZE) && st.size > kMaxEntryBytes) {
        Debug::LogWarning("Bundle " + _name + ": entry " + found->fullName + " is too big");
        return false;
    }
    zip_file_t* f = zip_fopen_index(_archive, found->index, 0);
    if (!f) {
        Debug::LogWarning("Bundle " + _name + ": entry " + found->fullName + " could not be read");
        return false;
    }
    out.clear();
    uint8_t buf[16384];
    bool ok = true;
    while (true) {
        zip_int64_t n = zip_fread(f, buf, sizeof buf);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        // Counts the bytes really unpacked, because the size checked above may be missing or
        // differ from what the data yields.
        if (out.size() + static_cast<size_t>(n) > kMaxEntryBytes) {
            ok = false;
            break;
        }
        out.insert(out.end(), buf, buf + n);
    }
    zip_fclose(f);
    if (!ok) Debug::LogWarning("Bundle " + _name + ": entry " + found->fullName + " is damaged");
    return ok;
}

AssetPtr AssetBundle::LoadEntry(size_t i) {
    const Entry& e = _entries[i];
    // Repeated loads share one asset. A failed load is not cached, so the next request tries
    // again.
    if (auto it = _loaded.find(e.fullName); it != _loaded.end()) return it->second;
    if (e.ending.empty()) return nullptr;
    std::vector<uint8_t> bytes;
    if (!ReadEntry(e.fullName, bytes)) return nullptr;
    const std::string path = e.fullName.substr(0, e.fullName.size() - e.ending.size());
    // Lets a loader fetch companion files from this same bundle. It captures a plain this, so it
    // must not be called after the bundle is gone.
    AssetBytesFetcher fetch = [this](const std::string& other, std::vector<uint8_t>& out) {
        return ReadEntry(other, out);
    };
    AssetPtr asset = AssetDatabase::LoadBytes(bytes, path, e.ending, fetch);
    if (asset) _loaded[e.fullName] = asset;
    return asset;
}

AssetPtr AssetBundle::LoadAsset(const std::string& name, AssetKind kind) {
    if (!_archive) return nullptr;
    // The name is matched against the file name without folder or ending. When several entries
    // fit, the first one that loads with the right kind is returned, so a damaged one does not
    // hide a later one.
    for (size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].kind == kind && !_entries[i].ending.empty() && _entries[i].stem == name)
            if (AssetPtr a = LoadEntry(i); a && a->kind() == kind) return a;
    return nullptr;
}

AssetPtr AssetBundle::LoadAsset(const std::string& name) {
    for (AssetKind kind : kKindOrder)
        if (AssetPtr a = LoadAsset(name, kind)) return a;
    return nullptr;
}

std::vector<AssetPtr> AssetBundle::LoadAllAssets(AssetKind kind) {
    std::vector<AssetPtr> out;
    if (!_archive) return out;
    for (size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].kind == kind && !_entries[i].ending.empty())
            if (AssetPtr a = LoadEntry(i); a && a->kind() == kind) out.push_back(a);
    return out;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(const std::string& name,
                                                                std::optional<AssetKind> kind) {
    auto request = std::make_shared<AssetBundleRequest>();
    // A weak reference, so that a pending request does not keep the bundle alive. If the bundle is
    // gone when the callback runs, the request fails.
    std::weak_ptr<AssetBundle> self = weak_from_this();
    AssetDatabase::Current().RunLater([request, self, name, kind] {
        AssetBundlePtr bundle = self.lock();
        if (bundle) request->asset = kind ? bundle->LoadAsset(name, *kind) : bundle->LoadAsset(name);
        if (request->asset)
            request->Complete();
        else
            request->Fail("asset not in bundle: " + name);
    });
    return request;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (_archive) {
        zip_discard(_archive);  // read-only: nothing to write back
        _archive = nullptr;
    }
    // Drops only the bundle's own references: assets held elsewhere stay alive. With false the
    // cache keeps them until the bundle is destroyed or unloaded with true.
    if (unloadAllLoadedObjects) _loaded.clear();
}

// Here rather than in BundleManifest.cpp, so that the manifest's text form
// links without the bundle reader and the engine behind it (quadrop-publish).
BundleManifest BundleManifest::FromBundle(const AssetBundlePtr& bundle) {
    // A null bundle, a missing entry and one that is not a TextAsset all end as null here and give
    // an empty manifest below.
    auto text = bundle ? AssetCast<TextAsset>(bundle->LoadAsset(kAssetName, AssetKind::Text)) : nullptr;
    if (!text) {
        Debug::LogWarning(std::string("No ") + kAssetName + " in bundle " +
                          (bundle ? bundle->name() : "(none)"));
        return {};
    }
    return Parse(text->text(), bundle->name());
}
