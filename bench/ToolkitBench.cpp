// Cost of the toolkit's draw path on a 300-widget screen: the per-frame walk
// that finds nothing changed, a full rebuild of the draw list, and one frame
// drawn with the software renderer (as headless screenshots do).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/backend/sdl/SoftwareCanvas.h"
#include "tests/support/AllocationCounter.h"
#include "tests/toolkit/ToolkitFixture.h"
#include "tests/toolkit/ToolkitSampleScreen.h"
#include "toolkit/UIToolkit.h"

namespace {

// The engine is declared before the toolkit built on it, so the toolkit is destroyed first when
// the screen goes. `moving` is a borrowed pointer to one sprite of the scene, which
// BM_RebuildDrawList shifts.
struct Screen300 {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<UIToolkit> toolkit;
    UISprite* moving = nullptr;

    Screen300() {
        EngineConfig config;
        config.seed = 1;
        engine = std::make_unique<Engine>(config);
        toolkit = std::make_unique<UIToolkit>(*engine);
        auto atlas = toolkit_test::MakeTestAtlas();
        auto font = Font::LoadFile(toolkit_test::kFontPath);
        GameObject* root = GameObject::Create("UI Root");
        // 10 panels x (20 sprites + 8 labels + 2 sliced frames) = 300 widgets.
        for (int p = 0; p < 10; ++p) {
            GameObject* panel = GameObject::Create("Panel" + std::to_string(p), root);
            panel->AddComponent<UIPanel>()->SetDepth(p);
            // Odd panels clip softly to a fixed region and even ones don't clip at all, so five of
            // the ten panels take each path.
            if (p % 2) {
                panel->GetComponent<UIPanel>()->SetClipping(UIPanel::Clipping::SoftClip);
                panel->GetComponent<UIPanel>()->SetBaseClipRegion({0, 0, 600, 1000});
            }
            for (int i = 0; i < 20; ++i) {
                // Five columns 150 apart and four rows 250 apart, with each panel shifted 20
                // further up. In panel 3, sprite 7 lands at x = -300 + 2 * 150 = 0 and y = -500 +
                // 1 * 250 + 60 = -190. Depths run 0 to 19 here, 30 to 37 for the labels and 40 to
                // 41 for the frames, so the three groups never share a depth inside a panel.
                UISprite* s =
                    toolkit_test::AddSprite(panel, "S" + std::to_string(i), atlas, i % 2 ? "Disc" : "White",
                                            {-300 + (i % 5) * 150.0f, -500 + (i / 5) * 250.0f + p * 20},
                                            {80, 80}, {1, 0.5f, 0.2f, 0.8f}, i);
                // Keeps the first sprite of panel 0, one of the panels without clipping.
                if (!moving) moving = s;
            }
            for (int i = 0; i < 8; ++i)
                toolkit_test::AddLabel(
                    panel, "L" + std::to_string(i), font, "Score [FF0000]12,345[-] x" + std::to_string(i),
                    {-200 + (i % 2) * 400.0f, -450 + (i / 2) * 260.0f}, {300, 40}, 28, 30 + i);
            for (int i = 0; i < 2; ++i)
                toolkit_test::AddSprite(panel, "F" + std::to_string(i), atlas, "Frame",
                                        {0, -300 + i * 600.0f}, {500, 200}, {1, 1, 1, 0.5f}, 40 + i,
                                        UISprite::Type::Sliced);
        }
        // Builds the list once here, so the first build is not charged to the benchmark's own
        // loop.
        toolkit->CurrentDrawList();
    }
};

void BM_WalkUnchanged(benchmark::State& state) {
    Screen300 s;
    // Read after the screen exists, so its setup allocations stay out of the count. kAvgIterations
    // then divides the difference by the number of iterations.
    const uint64_t before = AllocationCounter::Total();
    for (auto _ : state) benchmark::DoNotOptimize(s.toolkit->builder().Build(s.engine->world()));
    state.counters["allocs"] =
        benchmark::Counter(double(AllocationCounter::Total() - before), benchmark::Counter::kAvgIterations);
    state.counters["widgets"] = double(s.toolkit->builder().widgetCount());
}
BENCHMARK(BM_WalkUnchanged)->Unit(benchmark::kMicrosecond);

void BM_RebuildDrawList(benchmark::State& state) {
    Screen300 s;
    const uint64_t before = AllocationCounter::Total();
    for (auto _ : state) {
        s.moving->transform().localPosition.x += 0.25f;  // one widget moved: the whole list is rebuilt
        benchmark::DoNotOptimize(s.toolkit->builder().Build(s.engine->world()));
    }
    state.counters["allocs"] =
        benchmark::Counter(double(AllocationCounter::Total() - before), benchmark::Counter::kAvgIterations);
    state.counters["quads"] = double(s.toolkit->builder().list().quadCount());
    state.counters["batches"] = double(s.toolkit->builder().list().batches().size());
}
BENCHMARK(BM_RebuildDrawList)->Unit(benchmark::kMicrosecond);

// The draw before the loop absorbs the work a canvas does only for its first frame; the loop then
// repeats the same unchanged list.
void BM_SoftwareFrame(benchmark::State& state) {
    Screen300 s;
    SoftwareCanvas canvas;
    const DrawList& list = s.toolkit->CurrentDrawList();
    canvas.Draw(list);
    for (auto _ : state) canvas.Draw(list);
    state.counters["drawCalls"] = double(canvas.drawer().drawCalls());
}
BENCHMARK(BM_SoftwareFrame)->Unit(benchmark::kMillisecond);

// The same frame as a window's software canvas draws it: at the window's own
// resolution (argument: its width; 450 is the default 450 x 800 window).
void BM_SoftwareFrameInWindow(benchmark::State& state) {
    Screen300 s;
    const float scale = float(state.range(0)) / float(DrawList::kWidth);
    // The height follows the width by the same scale and is rounded, because a product just under
    // a whole number would otherwise lose a pixel row. A width of 1080 gives a height of about
    // 1920.
    SoftwareCanvas canvas(int(state.range(0)), int(std::lround(DrawList::kHeight * scale)), scale);
    const DrawList& list = s.toolkit->CurrentDrawList();
    canvas.Draw(list);
    for (auto _ : state) canvas.Draw(list);
    state.counters["drawCalls"] = double(canvas.drawer().drawCalls());
    // The scaled quads kept resampled from frame to frame, and their memory.
    state.counters["scaledImages"] = double(canvas.drawer().scaledImages());
    // Four bytes a texel, in whole units of 1024 bytes rounded down: 1000 texels are 4000 bytes
    // and show as 3.
    state.counters["scaledKB"] = double(canvas.drawer().scaledImageTexels() * 4 / 1024);
}
BENCHMARK(BM_SoftwareFrameInWindow)->Arg(450)->Arg(1080)->Unit(benchmark::kMillisecond);

void BM_SampleScreenFrameWithBlur(benchmark::State& state) {
    EngineConfig config;
    config.seed = 1;
    Engine engine(config);
    UIToolkit toolkit(engine);
    GameObject* root = GameObject::Create("UI Root");
    toolkit_test::BuildSampleScreen(root, toolkit_test::MakeTestAtlas(),
                                    Font::LoadFile(toolkit_test::kFontPath));
    SoftwareCanvas canvas;
    // A copy, so the version numbers set below don't touch the toolkit's own list.
    DrawList list = toolkit.CurrentDrawList();
    uint64_t v = list.version();
    for (auto _ : state) {
        // Incremented before use, so even the first frame has a version different from the one the
        // list was built with.
        list.SetVersion(++v);  // a new list each frame: the blur is recomputed
        canvas.Draw(list);
    }
}
BENCHMARK(BM_SampleScreenFrameWithBlur)->Unit(benchmark::kMillisecond);

}  // namespace
