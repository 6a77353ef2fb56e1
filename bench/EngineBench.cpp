// Frame cost of the engine with many pending delayed calls or suspended routines.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace {

// Measures Engine::Step under three loads: 10,000 delayed calls, 10,000 suspended routines, and
// nothing at all as the baseline. Idle is the component that the calls and routines are attached
// to, and the two endless routines differ only in what they wait for. Each benchmark sets up its
// load before the timed loop, so only the steps are measured.
class Idle : public Component {
    QD_COMPONENT(Idle)
  public:
    void Tick() { ++ticks; }
    int ticks = 0;
};

Routine WaitLong() {
    for (;;) co_await WaitSeconds{1.0e9f};
}

Routine EveryFrame() {
    for (;;) co_await NextFrame{};
}

std::unique_ptr<Engine> MakeEngine() {
    EngineConfig config;  // no data folder: preferences in memory, no log file
    config.seed = 1;
    return std::make_unique<Engine>(config);
}

void BM_FrameWith10kDelayedCalls(benchmark::State& state) {
    auto engine = MakeEngine();
    Idle* idle = GameObject::Create("Idle")->AddComponent<Idle>();
    // Near 1.0e9 a float moves in steps of 64, so neighbouring calls share a delay: i from 0 to 32
    // all give exactly 1.0e9.
    for (int i = 0; i < 10000; ++i) idle->Invoke(&Idle::Tick, 1.0e9f + i);
    for (auto _ : state) engine->Step(1.0f / 60.0f);
    state.counters["pending"] = static_cast<double>(engine->invoker().Count());
}
BENCHMARK(BM_FrameWith10kDelayedCalls);

void BM_FrameWith10kSuspendedRoutines(benchmark::State& state) {
    auto engine = MakeEngine();
    Idle* idle = GameObject::Create("Idle")->AddComponent<Idle>();
    const bool everyFrame = state.range(0) != 0;
    for (int i = 0; i < 10000; ++i) idle->StartRoutine(everyFrame ? EveryFrame() : WaitLong());
    for (auto _ : state) engine->Step(1.0f / 60.0f);
    state.SetLabel(everyFrame ? "resumed every frame" : "waiting for seconds");
}
BENCHMARK(BM_FrameWith10kSuspendedRoutines)->Arg(0)->Arg(1);

void BM_EmptyFrame(benchmark::State& state) {
    auto engine = MakeEngine();
    for (auto _ : state) engine->Step(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace
