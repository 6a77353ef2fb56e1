// Frame cost of the game scene loaded from its scene file: during the first
// fill of the board, during a group clear and its refill, and a whole
// tap-to-settle cycle. Arg 0 measures the engine frame (input, touch routing,
// updates, delayed calls, routines); arg 1 adds the toolkit's draw-list pass a
// window front end runs every frame (rasterising is not included).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppServices.h"
#include "board/Block.h"
#include "board/BoardManager.h"
#include "board/TweenJump.h"
#include "engine/Engine.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/backend/sdl/SoftwareCanvas.h"
#include "framework/base/Option.h"
#include "game/GameScene.h"
#include "game/GameSceneProbe.h"
#include "game/PopupPause.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/BuildPaths.h"
#include "toolkit/UIToolkit.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct BenchGame {
    std::string dataDir;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<UIToolkit> toolkit;
    bool draw = false;

    explicit BenchGame(bool drawList) : draw(drawList) {
        dataDir = (std::filesystem::temp_directory_path() / "quadrop-bench-game").string();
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
        PopupPause::ReloadOption();
        // A returning player: terms accepted, every tutorial page seen.
        Option::SetOption(Option::OptionType::ServicesPolicy, short(GameScene::kTermsVersion));
        for (const char* page : {"Prefab_Tutorial_Basic", "Prefab_Tutorial_Balloon", "Prefab_Tutorial_Heart",
                                 "Prefab_Tutorial_Lock"})
            Option::SetOption(std::string_view(page), 1);
    }
    ~BenchGame() {
        toolkit.reset();
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // Not inlined, so that a profiler can count the measured frames alone
    // (callgrind --toggle-collect='*BenchGame::Frame*').
    [[gnu::noinline]] void Frame() {
        engine->Step(kFrame);
        if (draw) benchmark::DoNotOptimize(toolkit->CurrentDrawList());
    }
    // A fresh game, stepped until its board exists (the first fill starts).
    // The game in progress is dropped first, or the new scene would resume it.
    void StartGame() {
        GameScene::DropSavedGame();
        Handle<GameScene> old(GameSceneProbe::Scene());
        SceneManager::LoadSceneAsync("Game");
        for (int i = 0; i < 600; ++i) {
            GameScene* now = GameSceneProbe::Scene();
            if (now && !old.Get() && GameSceneProbe::Board()) break;
            engine->Step(kFrame);
        }
    }
    void RunUntilPlayable() {
        for (int i = 0; i < 2000; ++i) {
            GameScene* s = GameSceneProbe::Scene();
            if (s && s->IsFirstEndDrop() && GameSceneProbe::IsBoardSettled()) return;
            engine->Step(kFrame);
        }
    }
    int FindBig() const {
        BoardManager* board = GameSceneProbe::Board();
        if (!board) return -1;
        for (int i = 0; i < board->_maxBlockCount; ++i)
            if (const Block* b = board->FindBlock(i); b && b->_blockData._isBig && b->_blockData._active &&
                                                      b->_blockData._type == BlockData::Type::Normal)
                return i;
        return -1;
    }
    // A big block of a playable board; a board without one is replaced by a new game.
    int PrepareBig() {
        for (int attempt = 0; attempt < 20; ++attempt) {
            RunUntilPlayable();
            const int big = FindBig();
            if (big >= 0) return big;
            StartGame();
        }
        return -1;
    }
    void TapBig() {
        const int big = PrepareBig();
        if (big >= 0) GameSceneProbe::Board()->OnTouchBlock(big);
    }
};

void BM_GameFirstFillFrame(benchmark::State& state) {
    BenchGame game(state.range(0) != 0);
    game.StartGame();
    for (auto _ : state) {
        if (GameSceneProbe::IsBoardSettled()) {
            state.PauseTiming();
            game.StartGame();
            state.ResumeTiming();
        }
        game.Frame();
    }
}
BENCHMARK(BM_GameFirstFillFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GameGroupClearRefillFrame(benchmark::State& state) {
    BenchGame game(state.range(0) != 0);
    game.StartGame();
    game.TapBig();
    uint64_t allocations = 0;
    for (auto _ : state) {
        if (GameSceneProbe::IsBoardSettled()) {
            state.PauseTiming();
            game.TapBig();
            state.ResumeTiming();
        }
        const uint64_t before = AllocationCounter::Total();
        game.Frame();
        allocations += AllocationCounter::Total() - before;
    }
    state.counters["components"] = double(game.engine->world().componentCount());
    state.counters["allocs"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GameGroupClearRefillFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same frames drawn on a 450 x 800 window's software canvas (the design
// scale folded into the quads): the engine step and the whole canvas, with the
// allocations of the drawing alone and the scaled quads it keeps resampled.
void BM_GameGroupClearWindowFrame(benchmark::State& state) {
    BenchGame game(true);
    game.StartGame();
    game.TapBig();
    const float scale = 450.0f / float(DrawList::kWidth);
    SoftwareCanvas canvas(450, 800, scale);
    for (int i = 0; i < 120; ++i) {  // warm-up: the first clears fill the canvas's caches
        if (GameSceneProbe::IsBoardSettled()) game.TapBig();
        game.Frame();
        canvas.Draw(game.toolkit->CurrentDrawList());
    }
    uint64_t allocations = 0;
    const uint64_t made = canvas.drawer().scaledImagesMade();
    for (auto _ : state) {
        if (GameSceneProbe::IsBoardSettled()) {
            state.PauseTiming();
            game.TapBig();
            state.ResumeTiming();
        }
        game.Frame();
        const DrawList& list = game.toolkit->CurrentDrawList();
        const uint64_t before = AllocationCounter::Total();
        canvas.Draw(list);
        allocations += AllocationCounter::Total() - before;
    }
    state.counters["drawAllocs"] =
        benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    state.counters["scaledMade"] = benchmark::Counter(double(canvas.drawer().scaledImagesMade() - made),
                                                      benchmark::Counter::kAvgIterations);
    state.counters["scaledImages"] = double(canvas.drawer().scaledImages());
    state.counters["scaledKB"] = double(canvas.drawer().scaledImageTexels() * 4 / 1024);
}
// A fixed number of frames: the same taps and animations whatever the speed.
BENCHMARK(BM_GameGroupClearWindowFrame)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_GameTapToSettle(benchmark::State& state) {
    BenchGame game(state.range(0) != 0);
    game.StartGame();
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int big = game.PrepareBig();
        state.ResumeTiming();
        if (big >= 0) GameSceneProbe::Board()->OnTouchBlock(big);
        int cycle = 0;
        while (!GameSceneProbe::IsBoardSettled() && cycle < 5000) {
            game.Frame();
            ++cycle;
        }
        frames += cycle;
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GameTapToSettle)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A window frame of the resting game screen while one block hops: the engine
// step, the draw list and the software canvas. Arg 0 draws every frame whole,
// arg 1 redraws only what the list changed.
void BM_PartialRedrawFrame(benchmark::State& state) {
    BenchGame game(true);
    game.StartGame();
    game.RunUntilPlayable();
    for (int i = 0; i < 180; ++i) game.Frame();  // fades and the first-settle pause
    BoardManager* board = GameSceneProbe::Board();
    GameObject* block = nullptr;
    for (int i = 0; board && i < board->_maxBlockCount && !block; ++i)
        if (Block* b = board->FindBlock(i); b && b->_blockData._active && !b->_blockData._isBig)
            block = b->gameObject();
    if (!block) {
        state.SkipWithError("no small block on the board");
        return;
    }
    const glm::vec3 at = block->transform().localPosition;
    auto hop = [&] { TweenJump::Begin(block, 300.0f, at, at, 40.0f, 600, 0.0f, 0, false); };
    hop();
    SoftwareCanvas canvas;
    const bool partial = state.range(0) != 0;
    double pixels = 0;
    for (auto _ : state) {
        game.engine->Step(kFrame);
        const DrawList& list = game.toolkit->CurrentDrawList();
        if (partial) {
            for (const DamageRect& r : canvas.Redraw(list)) pixels += double(r.area());
        } else {
            canvas.Draw(list);
            pixels += double(canvas.width()) * canvas.height();
        }
        if (TweenJump* j = block->GetComponent<TweenJump>(); !j || j->IsDone()) hop();
    }
    state.counters["pixels"] = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PartialRedrawFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
