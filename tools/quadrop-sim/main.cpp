// quadrop-sim: automatic players play many whole games of the real board and
// rules, headless, and the tool reports how the tuning values come out.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/GameFactor.h"
#include "engine/Debug.h"
#include "tools/quadrop-sim/FactorFields.h"
#include "tools/quadrop-sim/Plot.h"
#include "tools/quadrop-sim/ProgressBar.h"
#include "tools/quadrop-sim/Report.h"
#include "tools/quadrop-sim/SimGame.h"
#include "tools/quadrop-sim/SimOptions.h"
#include "tools/quadrop-sim/SimRun.h"

namespace {

// Warnings of the headless games (no views, no effects) are expected; errors
// are shown once each.
int QuietLog() {
    // With the log's own stderr output off, the sink below alone decides what these games print
    // there.
    Debug::SetStderrEnabled(false);
    // The sink outlives this function, so the set lives on the heap; copies of the lambda share it
    // and agree on what was already shown.
    auto seen = std::make_shared<std::set<std::string>>();
    return Debug::AddSink([seen](LogLevel level, std::string_view message) {
        // The level test comes first, so only errors enter the set. Messages are compared as whole
        // text: two errors that differ in a single digit are both printed.
        if (level != LogLevel::Error || !seen->insert(std::string(message)).second) return;
        std::fprintf(stderr, "[error] %.*s\n", static_cast<int>(message.size()), message.data());
    });
}

// Applies an empty setting, so the values listed are the scene's own and a --set on the same
// command line does not show in them.
int ListFields() {
    SimGame game(SimSettings{});
    std::string error;
    if (!SimRun::Apply(game, {}, error)) {
        std::fprintf(stderr, "quadrop-sim: %s\n", error.c_str());
        return 2;
    }
    for (const FactorFields::Field& f : FactorFields::List(game.factor()))
        std::printf("%-36s %-14s %s\n", f.name.c_str(), FactorFields::KindName(f.kind), f.value.c_str());
    return 0;
}

}  // namespace

// Exit codes: 2 when the command line, the tuning values or the output directory is refused before
// any game of the batch, 1 when later work fails or a replay or comparison differs, 0 otherwise.
// Listing fields, checking a replay and comparing each return before the batch; with several
// given, the first in this order wins.
int main(int argc, char** argv) {
    SimOptions options;
    std::string error;
    if (!options.Parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
        std::fprintf(stderr, "quadrop-sim: %s\n%s", error.c_str(), SimOptions::Usage());
        return 2;
    }
    if (options.help) {
        std::printf("%s", SimOptions::Usage());
        return 0;
    }
    QuietLog();
    if (options.listFields) return ListFields();

    SimRun run(options);
    // Validation stands ahead of the replay check and the comparison too, since both play with the
    // first setting's tuning.
    if (!run.Validate(error)) {
        std::fprintf(stderr, "quadrop-sim: %s\n", error.c_str());
        return 2;
    }
    if (!options.checkReplayFile.empty()) {
        int score = 0, claimed = 0;
        if (!run.CheckReplay(options.checkReplayFile, score, claimed, error)) {
            std::fprintf(stderr, "quadrop-sim: %s\n", error.c_str());
            return 1;
        }
        std::printf("replay score %d (the file says %d): %s\n", score, claimed,
                    score == claimed ? "the same" : "NOT the same");
        return score == claimed ? 0 : 1;
    }
    if (options.compare) {
        const long parted = run.Compare(std::cout);
        return parted == 0 ? 0 : 1;
    }
    // Made before the games, so that an unusable path fails at once and not after a long batch. A
    // directory that already exists is no error.
    if (!options.outDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.outDir, ec);
        if (ec) {
            std::fprintf(stderr, "quadrop-sim: cannot make %s: %s\n", options.outDir.c_str(),
                         ec.message().c_str());
            return 2;
        }
    }

    const auto start = std::chrono::steady_clock::now();
    ProgressBar bar(stderr, options.progress);
    std::vector<GameResult> results;
    const bool ok = run.Run(
        results, [&](long done, long total) { bar.Update(done, total); }, error);
    // Finished before the result is looked at, so the bar is closed on failure as well and the
    // error text comes after it.
    bar.Finish();
    if (!ok) {
        std::fprintf(stderr, "quadrop-sim: %s\n", error.c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // Without a sweep the key is empty, which goes with the single empty entry in sweepValues().
    const std::string sweepKey = options.sweep ? options.sweep->key : "";
    Report report(results, options.players, run.sweepValues(), sweepKey);
    report.PrintTable(std::cout);
    long stuck = 0, capped = 0;
    for (const GameResult& r : results) {
        stuck += r.stuck;
        capped += r.capped;
    }
    if (stuck) std::cout << stuck << " games ended with nothing left to tap\n";
    if (capped) std::cout << capped << " games stopped at " << options.maxTaps << " taps\n";
    const double rate = seconds > 0 ? results.size() / seconds : 0.0;
    // The precision is an argument: 30 games in 8 s print as 3.75 games/s, 400 in 8 s as 50.
    std::printf("%zu games in %.1f s (%.*f games/s with %d jobs)\n", results.size(), seconds,
                rate < 10 ? 2 : 0, rate, options.jobs);

    if (!options.outDir.empty()) {
        const std::string csv = (std::filesystem::path(options.outDir) / "games.csv").string();
        if (!report.WriteCsv(csv, error)) {
            std::fprintf(stderr, "quadrop-sim: %s\n", error.c_str());
            return 1;
        }
        std::vector<std::string> plots;
        // The table of games is already on disk here, so a failed plot still leaves games.csv
        // behind.
        if (!Plot::WriteAll(report, options.outDir, plots, error)) {
            std::fprintf(stderr, "quadrop-sim: %s\n", error.c_str());
            return 1;
        }
        std::printf("wrote %s", csv.c_str());
        for (const std::string& p : plots) std::printf(", %s", p.c_str());
        std::printf("\n");
    }
    // The tap script and the replay come from run, not from the results above, and need no output
    // directory.
    if (!options.tapsFile.empty()) {
        if (!run.WriteTapScript(options.tapsFile, error)) {
            std::fprintf(stderr, "quadrop-sim: %s\n", error.c_str());
            return 1;
        }
        std::printf("wrote the taps of game 0 to %s\n", options.tapsFile.c_str());
    }
    if (!options.replayFile.empty()) {
        if (!run.WriteReplay(options.replayFile, error)) {
            std::fprintf(stderr, "quadrop-sim: %s\n", error.c_str());
            return 1;
        }
        std::printf("wrote the replay of game 0 to %s\n", options.replayFile.c_str());
    }
    return 0;
}
