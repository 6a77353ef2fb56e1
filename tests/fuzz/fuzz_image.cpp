// PNG textures through the asset loader.
#include "engine/assets/AssetDatabase.h"
#include "tests/fuzz/FuzzEngine.h"

// Passes the whole input as a PNG file to the asset loader and drops whatever comes back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kFuzzMaxInput) return 0;
    FuzzEngine();
    AssetDatabase::LoadBytes(FuzzBytes(data, size), "Fuzz/Input", ".png", nullptr);
    return 0;
}
