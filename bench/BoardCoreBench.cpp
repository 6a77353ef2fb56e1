// The board value: one tap on a full board, and a whole greedy game.
#include <benchmark/benchmark.h>

#include <vector>

#include "board/core/BoardCore.h"

namespace {

// A full board's first legal small tap, on a fresh copy each time.
void BM_CoreTapOnFullBoard(benchmark::State& state) {
    const BoardCore start(CoreTuning{}, 12345);
    std::vector<int> legal;
    start.LegalTaps(legal);
    int cell = legal.front();
    for (int i : legal)
        if (start.cell(i).big()) cell = i;  // a group clear where there is one
    BoardResult result;
    for (auto _ : state) {
        BoardCore board = start;
        board.Tap(cell, result);
        benchmark::DoNotOptimize(board.counters().score);
    }
}
BENCHMARK(BM_CoreTapOnFullBoard);

// A whole game from the first fill: the best-scoring big block, else the first legal cell.
void BM_CoreGreedyGame(benchmark::State& state) {
    uint32_t seed = 1;
    std::vector<int> legal;
    BoardResult result;
    long taps = 0;
    for (auto _ : state) {
        BoardCore board(CoreTuning{}, seed++);
        while (!board.playsOut()) {
            board.LegalTaps(legal);
            if (legal.empty()) break;
            int best = legal.front(), bestScore = 0;
            for (int i : legal)
                if (const int s = board.TapScore(i); s > bestScore) {
                    best = i;
                    bestScore = s;
                }
            board.Tap(best, result);
            ++taps;
        }
        benchmark::DoNotOptimize(board.counters().score);
    }
    state.counters["taps/game"] = benchmark::Counter(double(taps) / double(state.iterations()));
}
BENCHMARK(BM_CoreGreedyGame);

}  // namespace
