// Packs folders of a resource tree into asset bundles for the content server:
//
//   <out>/<platform>/<folder in lower case>.zip   one bundle per top-level folder
//   <out>/<platform>/<platform>                    the manifest bundle
//
// The manifest bundle holds "AssetBundleManifest.txt" listing each bundle with
// the MD5 of its bytes. Bundles are built deterministically (entries sorted,
// fixed times), so publishing an unchanged folder again gives the same bytes
// and hash, and changing one file changes only its bundle's hash. Files are
// written through temporary names, so a server never hands out half a file.
// "Scenes/" and "ExcludeResource/" are not bundled: the resource manager
// never looks for them in bundles.
#pragma once

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/BundleManifest.h"
#include "framework/base/Crypto.h"

namespace publish {

struct Options {
    std::filesystem::path source;      // a resource tree (like assets/)
    std::filesystem::path out;         // served folder
    std::string platform = "desktop";  // folder below the base address, and the manifest bundle's name
    std::set<std::string> only;        // top-level folders to pack; empty: every folder
};

struct Published {
    std::string name;  // "ingame.zip"
    std::string hash;
    size_t bytes = 0;
};

inline std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

inline std::string Md5Hex(const std::vector<uint8_t>& bytes) {
    return Crypto::Md5Hex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

inline bool ReadFile(const std::filesystem::path& file, std::vector<uint8_t>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Writes a zip of the entries (name, bytes) in the given order; true on success.
inline bool WriteZip(const std::filesystem::path& file,
                     const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries,
                     std::string& error) {
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) {
        error = "cannot create " + file.string();
        return false;
    }
    constexpr time_t kFixedTime = 946684800;  // 2000-01-01: the same bytes on every run
    for (const auto& [name, bytes] : entries) {
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = src ? zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (src) zip_source_free(src);
            error = "cannot add " + name + ": " + zip_strerror(z);
            zip_discard(z);
            return false;
        }
        zip_file_set_mtime(z, static_cast<zip_uint64_t>(index), kFixedTime, 0);
        zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    }
    if (zip_close(z) != 0) {
        error = "cannot write " + file.string() + ": " + zip_strerror(z);
        zip_discard(z);
        return false;
    }
    return true;
}

// Builds a bundle at a temporary name, hashes it and moves it into place.
inline bool WriteBundle(const std::filesystem::path& target,
                        const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries,
                        Published& result, std::string& error) {
    const std::filesystem::path tmp = target.string() + ".tmp";
    if (!WriteZip(tmp, entries, error)) return false;
    std::vector<uint8_t> bytes;
    if (!ReadFile(tmp, bytes)) {
        error = "cannot read back " + tmp.string();
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, target, ec);
    if (ec) {
        error = "cannot move " + tmp.string() + ": " + ec.message();
        return false;
    }
    result.name = target.filename().string();
    result.hash = Md5Hex(bytes);
    result.bytes = bytes.size();
    return true;
}

// Publishes the tree; the bundles written (without the manifest bundle), or
// nothing with `error` set.
inline std::vector<Published> Publish(const Options& options, std::string& error) {
    namespace fs = std::filesystem;
    std::vector<Published> published;
    std::error_code ec;
    if (!fs::is_directory(options.source, ec)) {
        error = "no resource tree at " + options.source.string();
        return {};
    }
    if (!BundleManifest::IsBundleName(options.platform)) {
        error = "not a plain name for the platform folder: " + options.platform;
        return {};
    }
    const fs::path target = options.out / options.platform;
    fs::create_directories(target, ec);
    if (ec) {
        error = "cannot create " + target.string() + ": " + ec.message();
        return {};
    }
    std::vector<fs::path> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(options.source, ec)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory() || name == "Scenes" || name == "ExcludeResource") continue;
        if (!options.only.empty() && !options.only.count(name)) continue;
        folders.push_back(entry.path());
    }
    std::sort(folders.begin(), folders.end());
    BundleManifest manifest;
    for (const fs::path& folder : folders) {
        std::vector<std::pair<std::string, std::vector<uint8_t>>> entries;
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(folder, ec)) {
            if (!file.is_regular_file()) continue;
            std::vector<uint8_t> bytes;
            if (!ReadFile(file.path(), bytes)) {
                error = "cannot read " + file.path().string();
                return {};
            }
            entries.emplace_back(fs::relative(file.path(), folder).generic_string(), std::move(bytes));
        }
        if (entries.empty()) continue;
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        Published bundle;
        if (!WriteBundle(target / (Lower(folder.filename().string()) + ".zip"), entries, bundle, error))
            return {};
        manifest.Add(bundle.name, bundle.hash);
        published.push_back(bundle);
    }
    const std::string text = manifest.Write();
    Published manifestBundle;
    if (!WriteBundle(target / options.platform,
                     {{std::string(BundleManifest::kAssetName) + ".txt",
                       std::vector<uint8_t>(text.begin(), text.end())}},
                     manifestBundle, error))
        return {};
    return published;
}

}  // namespace publish
