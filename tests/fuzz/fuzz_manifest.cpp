// Bundle manifests from the content server and the copy kept beside the
// cache: the first byte picks the text form (0) or a manifest bundle (zip)
// whose "AssetBundleManifest.txt" is read; the entries are then written and
// read back.
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleCache.h"
#include "engine/assets/BundleManifest.h"
#include "tests/fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > kFuzzMaxInput) return 0;
    FuzzEngine();
    BundleManifest manifest;
    if (data[0] == 0) {
        manifest =
            BundleManifest::Parse(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), "fuzz");
    } else {
        AssetBundlePtr bundle = AssetBundle::LoadFromMemory(FuzzBytes(data + 1, size - 1), "desktop");
        manifest = BundleManifest::FromBundle(bundle);
        if (bundle) bundle->Unload(true);
    }
    // Every entry names a path inside the cache, never outside it.
    BundleCache cache("/nonexistent-fuzz-data");
    for (const BundleManifest::Entry& entry : manifest.entries()) {
        const std::string path = cache.PathOf(entry.name, entry.hash);
        if (path.empty() || path.find("/../") != std::string::npos || path.find("/./") != std::string::npos)
            __builtin_trap();
    }
    const BundleManifest again = BundleManifest::Parse(manifest.Write());
    if (again.entries().size() != manifest.entries().size()) __builtin_trap();
    return 0;
}
