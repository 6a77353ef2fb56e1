/*
 * Keeps downloaded bundles on disk under a path built from name and hash, and accepts a file as
 * that version when its MD5 equals the hash. PathOf does the name and hash checks; its empty
 * result means refused input or no data folder, and callers test for it before touching the disk.
 * Store checks the bytes, writes a temporary sibling, opens it as a bundle and only then renames
 * it into place. Reading goes through Judge, which deletes a mismatching file even though the
 * methods are const. The object holds just the root path, so its state is the folder itself.
 */
#include "engine/assets/BundleCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/assets/BundleManifest.h"
#include "engine/assets/ContentHash.h"

namespace fs = std::filesystem;

namespace {
// The bytes on the disk before the rename that publishes them: flushed to
// the device, so a power cut leaves the old version or the whole new one.
bool WriteDurably(const std::string& path, const std::vector<uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    // write may take fewer bytes than asked, so each pass goes on from `done`. A call interrupted
    // by a signal is retried; a result of 0 counts as failure, or the loop might never end.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is released even when the flush
    // failed; either failure makes the write fail.
    return ::close(fd) == 0 && synced;
}

// The rename itself survives a power cut once the folder is flushed.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

BundleCache::BundleCache(std::string dataDir) {
    // Without a data folder _root stays empty, PathOf then gives "" and the lookups and Store
    // answer false.
    if (!dataDir.empty()) _root = dataDir + "/BundleCache";
}

BundleCache BundleCache::Current() {
    return BundleCache(Engine::Current().config().dataDir);
}

std::string BundleCache::PathOf(const std::string& name, const std::string& hash) const {
    if (_root.empty() || !BundleManifest::IsBundleName(name) || !BundleManifest::IsHash(hash)) return "";
    // Lower case gives one file per version: "6F1C..." and "6f1c..." lead to the same path.
    return _root + "/" + name + "/" + Lower(hash);
}

bool BundleCache::IsVersionCached(const std::string& name, const std::string& hash) const {
    return Verify(name, hash);
}

bool BundleCache::IsVersionCached(const std::string& name, const std::string& hash,
                                  const std::string& fileHash) const {
    const std::string path = PathOf(name, hash);
    std::error_code ec;
    // Checked before Judge so that a version that was never stored is a quiet miss, not a mismatch
    // warning.
    if (path.empty() || !fs::is_regular_file(path, ec)) return false;
    return Judge(name, hash, path, fileHash);
}

bool BundleCache::HasFile(const std::string& name, const std::string& hash) const {
    const std::string path = PathOf(name, hash);
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool BundleCache::Verify(const std::string& name, const std::string& hash) const {
    const std::string path = PathOf(name, hash);
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec)) return false;
    return Judge(name, hash, path, ContentHash::Md5HexOfFile(path));
}

bool BundleCache::Judge(const std::string& name, const std::string& hash, const std::string& path,
                        const std::string& actual) const {
    // A file whose bytes are not the version it is filed under (cut short,
    // changed on the disk) is dropped, so that the version is fetched again.
    std::error_code ec;
    // Same is false for an empty string, so a file that could not be hashed never passes as a
    // match.
    if (ContentHash::Same(actual, hash)) return true;
    Debug::LogWarning("Bundle cache: " + name + " (" + hash + ") does not match its hash" +
                      (actual.empty() ? std::string(" (unreadable)") : " (has " + actual + ")") +
                      "; dropped to be fetched again");
    fs::remove(path, ec);
    return false;
}

bool BundleCache::Store(const std::string& name, const std::string& hash, const std::vector<uint8_t>& bytes) {
    std::string path = PathOf(name, hash);
    if (path.empty()) {
        Debug::LogWarning("Bundle cache: refused name or hash for " + name);
        return false;
    }
    // Only the published bytes enter the cache.
    const std::string actual = ContentHash::Md5Hex(bytes);
    if (!ContentHash::Same(actual, hash)) {
        Debug::LogError("Bundle cache: " + name + " arrived with hash " + actual + ", not " + hash +
                        "; not stored");
        return false;
    }
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    fs::create_directories(folder, ec);
    // In the same folder as the target, so the rename stays on one file system and replaces the
    // file in one step. A leftover from an interrupted run is truncated by the next write of that
    // version, or swept by the loop below.
    const std::string tmp = path + ".tmp";
    if (!WriteDurably(tmp, bytes)) {
        Debug::LogError("Bundle cache: could not write " + tmp + ": " + std::strerror(errno));
        fs::remove(tmp, ec);
        return false;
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
    // Before the old versions are deleted: otherwise a power cut could keep the deletions and lose
    // the new name.
    SyncFolder(folder.string());
    // Removes everything in the folder but the new file. A failed removal does not stop the loop,
    // because increment resets `ec`, nor does it change the result: the new version is already in
    // place.
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        if (it->path().filename() != fs::path(path).filename()) fs::remove(it->path(), ec);
    return true;
}

AssetBundlePtr BundleCache::Load(const std::string& name, const std::string& hash) const {
    // Reads and hashes the whole file on each call, before the archive is opened.
    if (!Verify(name, hash)) return nullptr;
    return AssetBundle::LoadFromFile(PathOf(name, hash), name);
}

void BundleCache::MarkAsUsed(const std::string& name, const std::string& hash) const {
    const std::string path = PathOf(name, hash);
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec)) return;
    fs::last_write_time(PathOf(name, hash), fs::file_time_type::clock::now(), ec);
}

bool BundleCache::Clear() {
    std::error_code ec;
    if (_root.empty()) return false;
    // Removing a folder that does not exist is no error, so clearing an empty cache succeeds. The
    // root goes too; Store creates it again.
    fs::remove_all(_root, ec);
    return !ec;
}
