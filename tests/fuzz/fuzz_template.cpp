// Template (prefab) and scene XML: parsed, instantiated, destroyed.
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TemplateAsset.h"
#include "tests/fuzz/FuzzEngine.h"

// Loads the same bytes once as a prefab and once as a scene, and each template that results is
// instantiated, saved back and destroyed. One engine step follows both rounds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kFuzzMaxInput) return 0;
    Engine& engine = FuzzEngine();
    const std::vector<uint8_t> bytes = FuzzBytes(data, size);
    for (const char* ending : {".prefab.xml", ".scene.xml"}) {
        AssetPtr asset = AssetDatabase::LoadBytes(bytes, "Fuzz/Input", ending, nullptr);
        if (auto tmpl = AssetCast<TemplateAsset>(asset)) {
            if (GameObject* live = Instantiate(tmpl)) {
                SaveTemplate(live);
                GameObject::Destroy(live);
            }
        }
    }
    // The step runs a frame of 1/60 s after the destroys, so it meets the engine as they left it.
    engine.Step(1.0f / 60.0f);
    return 0;
}
