// What the game server spends checking one submission's replay: the record
// as it arrives (a parsed JSON object with "_replay"), read and played again
// on a new board value by the server's ReplayVerifier, for greedy games of
// about 110 steps. BM_ReplayPlayOnly plays the same steps without the JSON.
#include <benchmark/benchmark.h>

#if __has_include("ReplayVerifier.h")
#include <vector>

#include "ReplayVerifier.h"
#include "board/core/BoardCore.h"
#include "board/core/GreedyReplay.h"
#include "board/core/Replay.h"

namespace {

struct Records {
    std::vector<nlohmann::json> records;
    std::vector<Replay> games;
    std::vector<int64_t> scores;
    size_t steps = 0;
    Records() {
        const CoreTuning tuning;
        for (uint32_t seed = 1; seed <= 64; ++seed) {
            games.push_back(GreedyReplay(tuning, seed));
            steps += games.back().steps.size();
            nlohmann::json record = {{"_score", games.back().score}};
            record[ReplayVerifier::kReplayMember] = games.back().ToJson();
            records.push_back(std::move(record));
            scores.push_back(games.back().score);
        }
    }
};

void BM_ReplayVerify(benchmark::State& state) {
    const Records in;
    const ReplayVerifier verifier({CoreTuning{}}, ReplayVerifier::Limits{});
    size_t i = 0;
    for (auto _ : state) {
        const auto verdict = verifier.Verify(in.records[i], in.scores[i]);
        if (!verdict.accepted) state.SkipWithError(verdict.reason.c_str());
        benchmark::DoNotOptimize(verdict.score);
        i = (i + 1) % in.records.size();
    }
    state.counters["steps/replay"] = double(in.steps) / double(in.records.size());
}
BENCHMARK(BM_ReplayVerify);

void BM_ReplayPlayOnly(benchmark::State& state) {
    const Records in;
    const CoreTuning tuning;
    size_t i = 0;
    for (auto _ : state) {
        BoardCore board;
        std::string error;
        if (!in.games[i].Play(tuning, board, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(board.counters().score);
        i = (i + 1) % in.games.size();
    }
}
BENCHMARK(BM_ReplayPlayOnly);

}  // namespace
#endif
