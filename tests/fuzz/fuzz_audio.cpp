// WAV and OGG clips through the asset loaders: the first byte picks the kind.
#include "engine/assets/AssetDatabase.h"
#include "tests/fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > kFuzzMaxInput) return 0;
    FuzzEngine();
    const char* ending = data[0] & 1 ? ".ogg" : ".wav";
    AssetDatabase::LoadBytes(FuzzBytes(data + 1, size - 1), "Fuzz/Input", ending, nullptr);
    return 0;
}
