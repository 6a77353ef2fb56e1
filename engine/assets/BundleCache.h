// Downloaded bundles kept in the data folder, one file per bundle version:
// <dataDir>/BundleCache/<bundle name>/<hash>. Storing a version removes the
// older ones of that bundle. Names and hashes are checked (BundleManifest) so a
// manifest cannot make the cache write outside its folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"

class BundleCache {
  public:
    explicit BundleCache(std::string dataDir);
    // The cache of the current engine's data folder.
    static BundleCache Current();

    bool ready() const { return !_root.empty(); }
    // The file of one version, or "" for a bad name or hash.
    std::string PathOf(const std::string& name, const std::string& hash) const;
    // The file is there and its bytes hash to the version; a file that does
    // not (cut short, changed) is deleted, with a warning, to be fetched again.
    bool IsVersionCached(const std::string& name, const std::string& hash) const;
    // The same with the file's hash already made (off the main thread, by
    // ContentHash::Md5HexOfFile of PathOf; "" for a missing file).
    bool IsVersionCached(const std::string& name, const std::string& hash, const std::string& fileHash) const;
    // The file is there; its bytes are checked when it is opened (Load).
    bool HasFile(const std::string& name, const std::string& hash) const;
    // Writes the version through a temporary file flushed to the disk before
    // its rename, so a crash never leaves half a bundle; bytes whose MD5 is not
    // the hash, or that do not open as a bundle, are refused. Older versions
    // of the bundle go only once the new one is in place.
    bool Store(const std::string& name, const std::string& hash, const std::vector<uint8_t>& bytes);
    // Opens a cached version after checking its hash; null when it is not there
    // or does not match (then it is deleted, as above).
    AssetBundlePtr Load(const std::string& name, const std::string& hash) const;
    // Marks a version as just used (its file time).
    void MarkAsUsed(const std::string& name, const std::string& hash) const;
    bool Clear();

  private:
    bool Verify(const std::string& name, const std::string& hash) const;
    bool Judge(const std::string& name, const std::string& hash, const std::string& path,
               const std::string& actual) const;

    std::string _root;  // <dataDir>/BundleCache
};
