// Cost of the HTTP facility per frame while nothing is in flight.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"

namespace {

void BM_HttpClientIdleStep(benchmark::State& state) {
    EngineConfig config;  // no data folder: preferences in memory, no log file
    config.seed = 1;
    Engine engine(config);
    HttpClient& http = engine.http();
    for (auto _ : state) {
        http.Step();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HttpClientIdleStep);

}  // namespace
