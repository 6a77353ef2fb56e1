// The list of bundles of one content version with their hashes.
//
// Text format, one bundle a line, in order; blank lines and lines starting with
// "#" are ignored:
//
//   # bundle            hash (128 bits, 32 hex digits)
//   ingame.zip          6f1c2a0e9b7d4c3a8e5f0b1d2c3e4f5a
//   common.zip          0123456789abcdef0123456789abcdef
//
// A bundle name is a plain file name (no folders); hashes are kept in lower case.
// Lines that break these rules are logged and skipped; a repeated name keeps its
// first line. A manifest bundle carries this text as its entry
// "AssetBundleManifest.txt".
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class AssetBundle;
using AssetBundlePtr = std::shared_ptr<AssetBundle>;

class BundleManifest {
  public:
    static constexpr const char* kAssetName = "AssetBundleManifest";

    struct Entry {
        std::string name;
        std::string hash;
    };

    static BundleManifest Parse(const std::string& text, const std::string& source = "manifest");
    // Null-safe: an empty manifest (logged) when the bundle has none. Defined in
    // AssetBundle.cpp: the text form above needs nothing of the engine.
    static BundleManifest FromBundle(const AssetBundlePtr& bundle);
    std::string Write() const;

    const std::vector<Entry>& entries() const { return _entries; }
    const Entry* Find(const std::string& name) const;
    bool Add(const std::string& name, const std::string& hash);

    static bool IsBundleName(const std::string& name);
    static bool IsHash(const std::string& hash);

  private:
    std::vector<Entry> _entries;
    std::unordered_map<std::string, size_t> _index;  // name -> place: a long manifest is read in linear time
};
