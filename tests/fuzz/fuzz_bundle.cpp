// Asset bundles (zip): opened from memory, every entry listed and loaded.
#include "engine/assets/AssetBundle.h"
#include "tests/fuzz/FuzzEngine.h"

// Opens the input as an in-memory bundle, reads each listed entry as raw bytes, then loads the
// contents by kind and unloads the bundle last. Input that gives no bundle ends the run early.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kFuzzMaxInput) return 0;
    FuzzEngine();
    AssetBundlePtr bundle = AssetBundle::LoadFromMemory(FuzzBytes(data, size), "fuzz.zip");
    if (!bundle) return 0;
    for (const std::string& name : bundle->GetAllAssetNames()) {
        std::vector<uint8_t> bytes;
        bundle->ReadEntry(name, bytes);
    }
    bundle->LoadAllAssets(AssetKind::Text);
    bundle->LoadAllAssets(AssetKind::Template);
    bundle->LoadAllAssets(AssetKind::Texture);
    bundle->Unload(true);
    return 0;
}
