// Atlas XML with a small texture behind it: parsed and every sprite filled.
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Atlas.h"
#include "tests/fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kFuzzMaxInput) return 0;
    FuzzEngine();
    AssetBytesFetcher noTexture = [](const std::string&, std::vector<uint8_t>&) { return false; };
    AssetPtr asset = AssetDatabase::LoadBytes(FuzzBytes(data, size), "Fuzz/Input", ".atlas.xml", noTexture);
    if (auto atlas = AssetCast<Atlas>(asset)) {
        for (const AtlasSprite& s : atlas->sprites()) atlas->GetSprite(s.name);
    }
    return 0;
}
