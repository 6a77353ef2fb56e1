/*
 * Keeps bundle files on disk under a folder per name and a file per hash. PathOf checks both parts
 * and builds the path the other operations use, with an empty string meaning refusal. Store
 * writes, test-opens and renames a file before clearing its neighbours, and Load opens only what
 * IsVersionCached finds.
 */
#include "engine/assets/BundleCache.h"

#include <cctype>
#include <filesystem>
#include <fstream>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/assets/BundleManifest.h"

namespace fs = std::filesystem;

namespace {
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

BundleCache::BundleCache(std::string dataDir) {
    // An empty data folder leaves _root empty, which turns the cache off instead of pointing it at
    // "/BundleCache".
    if (!dataDir.empty()) _root = dataDir + "/BundleCache";
}

BundleCache BundleCache::Current() {
    return BundleCache(Engine::Current().config().dataDir);
}

// The hash is lowered so that "AB12" and "ab12" name the same file.
std::string BundleCache::PathOf(const std::string& name, const std::string& hash) const {
    if (_root.empty() || !BundleManifest::IsBundleName(name) || !BundleManifest::IsHash(hash)) return "";
    return _root + "/" + name + "/" + Lower(hash);
}

bool BundleCache::IsVersionCached(const std::string& name, const std::string& hash) const {
    std::string path = PathOf(name, hash);
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool BundleCache::Store(const std::string& name, const std::string& hash, const std::vector<uint8_t>& bytes) {
    std::string path = PathOf(name, hash);
    if (path.empty()) {
        Debug::LogWarning("Bundle cache: refused name or hash for " + name);
        return false;
    }
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    fs::create_directories(folder, ec);
    // The temporary file sits in the same folder, so the rename below stays on one file system.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        // Checked after the flush, so that a failure to write out buffered bytes is noticed too.
        if (!out) {
            Debug::LogError("Bundle cache: could not write " + tmp);
            fs::remove(tmp, ec);
            return false;
        }
    }
    // A download that is not a whole bundle never replaces the version before it.
    if (!AssetBundle::LoadFromFile(tmp, name)) {
        Debug::LogError("Bundle cache: " + name + " (" + hash + ") does not open as a bundle; not stored");
        fs::remove(tmp, ec);
        return false;
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        Debug::LogError("Bundle cache: could not store " + path + ": " + ec.message());
        fs::remove(tmp, ec);
        return false;
    }
    // Removes whatever else is in this bundle's folder, including leftover temporary files. It
    // must follow the rename, or a failed store would lose the older version.
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        if (it->path().filename() != fs::path(path).filename()) fs::remove(it->path(), ec);
    return true;
}

AssetBundlePtr BundleCache::Load(const std::string& name, const std::string& hash) const {
    if (!IsVersionCached(name, hash)) return nullptr;
    return AssetBundle::LoadFromFile(PathOf(name, hash), name);
}

// Failing to set the time is ignored.
void BundleCache::MarkAsUsed(const std::string& name, const std::string& hash) const {
    if (!IsVersionCached(name, hash)) return;
    std::error_code ec;
    fs::last_write_time(PathOf(name, hash), fs::file_time_type::clock::now(), ec);
}

// A cache folder that does not exist counts as cleared, since remove_all reports no error for it.
bool BundleCache::Clear() {
    std::error_code ec;
    if (_root.empty()) return false;
    fs::remove_all(_root, ec);
    return !ec;
}
