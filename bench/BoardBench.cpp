// Board costs: the link rebuild of a full board, and one tap on a big block
// followed by the frames until the board has settled again.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "app/AppServices.h"
#include "board/Block.h"
#include "board/BoardClipping.h"
#include "board/BoardManager.h"
#include "board/BoardRotation.h"
#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "game/GameScene.h"

namespace {

// A hand-built scene with just the objects the board needs, and no scene file. Members are
// destroyed in reverse order, so the services, built on the engine, go before it.
struct BenchBoard {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<AppServices> services;
    BoardManager* board = nullptr;
    InGameData* data = nullptr;

    BenchBoard() {
        EngineConfig config;
        config.seed = 4242;
        engine = std::make_unique<Engine>(config);
        services = std::make_unique<AppServices>(*engine);  // as the program builds them
        GameObject* sceneObject = GameObject::Create("Game");
        GameFactor* factor = GameObject::Create("GameFactor", sceneObject)->AddComponent<GameFactor>();
        data = sceneObject->AddComponent<InGameData>();
        GameScene* scene = sceneObject->AddComponent<GameScene>();
        scene->_gameFactor = factor;
        scene->_inGameData = data;
        scene->_isFirstEndDrop = true;
        // The data is initialised from the factor before InitBoard receives it, and FillRed later
        // reads the tuning back through it.
        data->InitData(factor, 0);
        GameObject* clipping = GameObject::Create("Clipping", sceneObject);
        clipping->AddComponent<BoardClipping>();
        GameObject* rotation = GameObject::Create("Rotation", clipping);
        rotation->AddComponent<BoardRotation>();
        board = GameObject::Create("Board", rotation)->AddComponent<BoardManager>();
        board->InitBoard(data, nullptr, nullptr, nullptr, nullptr);
    }

    bool Settled() const { return board->IsSettled(); }
    void RunUntilSettled() {
        // At most 2000 frames, about 33 seconds of game time. Reaching the cap is not reported, so
        // the caller may get back an unsettled board.
        for (int i = 0; i < 2000 && !Settled(); ++i) engine->Step(1.0f / 60.0f);
    }

    // All red: sixteen big blocks in one linked group.
    void FillRed() {
        std::array<CoreCell, BoardCore::kCells> cells{};
        for (CoreCell& c : cells) {
            c.kind = CoreCell::Kind::Normal;
            c.color = CoreCell::Red;
        }
        // The arguments are the same on each call, so every fill starts from the same board value.
        board->ShowValue(BoardCore::Arranged(data->gameFactor()->CoreTuningOf(), 1, cells));
    }
};

void BM_CheckLinkBlockFullBoard(benchmark::State& state) {
    BenchBoard b;
    b.FillRed();
    // The fill stays outside the timing. Each pass after the first runs on the board the previous
    // pass left.
    for (auto _ : state) {
        b.board->CheckLinkBlock();
        benchmark::DoNotOptimize(b.board->_blockList.data());
    }
}
BENCHMARK(BM_CheckLinkBlockFullBoard);

void BM_TapToSettleCycle(benchmark::State& state) {
    BenchBoard b;
    b.board->ClearBoard();
    b.RunUntilSettled();
    int frames = 0;
    for (auto _ : state) {
        // Refilling is untimed; the measured part is the tap and the frames it causes.
        state.PauseTiming();
        b.FillRed();
        state.ResumeTiming();
        b.board->OnTouchBlock(0);
        // Repeats the loop of RunUntilSettled, with the same cap, in order to count the frames.
        // The count runs on across iterations.
        for (int i = 0; i < 2000 && !b.Settled(); ++i, ++frames) b.engine->Step(1.0f / 60.0f);
    }
    // Divides the sum by the iterations: 300 frames over 3 taps are reported as 100.
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TapToSettleCycle)->Unit(benchmark::kMicrosecond);

}  // namespace
