// Frame cost of the widget gallery (scene "Widgets" from its scene file)
// while its recycled list scrolls: the engine frame (input, touch routing,
// updates, the list's recycling) plus the toolkit's draw-list pass a window
// front end runs every frame (rasterising is not included). The argument is
// the number of entries of the list: the cost should not depend on it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/AppServices.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneLoader.h"
#include "tests/support/BuildPaths.h"
#include "toolkit/UILabel.h"
#include "toolkit/UIScrollView.h"
#include "toolkit/UIToolkit.h"
#include "widgets/UIWrapContentReBase.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct BenchGallery {
    std::string dataDir;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<UIToolkit> toolkit;
    UIScrollView* list = nullptr;

    explicit BenchGallery(int entries) {
        dataDir = (std::filesystem::temp_directory_path() / "quadrop-bench-gallery").string();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        EngineConfig config;
        config.dataDir = dataDir;
        config.assetsDir = std::string(SourceDir()) + "/assets";
        config.seed = 4242;
        config.logToFile = false;
        engine = std::make_unique<Engine>(config);
        services = std::make_unique<AppServices>(*engine);  // as the program builds them
        toolkit = std::make_unique<UIToolkit>(*engine);
        SceneManager::LoadSceneAsync("Widgets");
        for (int i = 0; i < 30; ++i) Frame();
        GameObject* view = GameObject::FindPath("Root/Page/Content/List/View");
        GameObject* row = GameObject::FindPath("Root/Templates/ListRow");
        list = view ? view->GetComponent<UIScrollView>() : nullptr;
        if (!list || !row) return;
        UIWrapContentReBase::SetupWrapContentItem(list, row, entries, [](GameObject* item, int, int real) {
            if (GameObject* l = item->Find("Label"))
                if (UILabel* label = l->GetComponent<UILabel>())
                    label->SetText("Row " + std::to_string(1 - real));
        });
        for (int i = 0; i < 30; ++i) Frame();
    }
    ~BenchGallery() {
        toolkit.reset();
        engine.reset();
        std::filesystem::remove_all(dataDir);
    }
    void Frame() {
        engine->Step(kFrame);
        benchmark::DoNotOptimize(toolkit->CurrentDrawList().quadCount());
    }
};

// The list moves 7 pixels a frame (a steady scroll, so rows keep wrapping), up
// for 600 frames and back, staying among the first entries whatever the count.
void BM_GalleryFrameWhileListScrolls(benchmark::State& state) {
    BenchGallery g(static_cast<int>(state.range(0)));
    if (!g.list) {
        state.SkipWithError("the gallery's recycled list is missing");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        const float step = (frame++ / 600) % 2 == 0 ? 7.0f : -7.0f;
        g.list->MoveRelative({0, step, 0});
        g.Frame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GalleryFrameWhileListScrolls)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
