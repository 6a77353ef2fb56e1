// Cost of one preference write made durable: Set + Save (one transaction
// in WAL mode with synchronous=NORMAL), on a store of realistic size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Debug.h"
#include "engine/PrefsStore.h"

namespace {

// Times preference writes against a real database file in a temporary folder. Each benchmark
// creates its own BenchFolder, opens a store of 100 entries in it, then repeats one or three Set
// calls followed by a Save. The folder must be declared before the store: locals are destroyed in
// reverse order, so the store goes before its files are removed.
struct BenchFolder {
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quadrop-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer.
        if (char* made = mkdtemp(pattern.data())) path = made;
    }
    ~BenchFolder() {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing out of the destructor.
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

std::unique_ptr<PrefsStore> OpenFilled(const BenchFolder& folder) {
    auto store = PrefsStore::Open(folder.path + "/prefs.db");
    for (int i = 0; i < 100; ++i) store->SetInt("Option_key" + std::to_string(i), i);
    // Saves the filling here, so that the first timed Save does not carry these 100 entries.
    store->Save();
    return store;
}

void BM_PrefsSetIntAndSave(benchmark::State& state) {
    BenchFolder folder;
    auto store = OpenFilled(folder);
    int32_t value = 0;
    for (auto _ : state) {
        // The counter makes the value differ from the one written before.
        store->SetInt("Option_GameCount", ++value);
        if (!store->Save()) state.SkipWithError("Save failed");
    }
}
BENCHMARK(BM_PrefsSetIntAndSave);

void BM_PrefsSetStringAndSave(benchmark::State& state) {
    BenchFolder folder;
    auto store = OpenFilled(folder);
    int value = 0;
    for (auto _ : state) {
        store->SetString("Tutorial_ReportCount", std::to_string(++value));
        if (!store->Save()) state.SkipWithError("Save failed");
    }
}
BENCHMARK(BM_PrefsSetStringAndSave);

// A protected value: the value and its two check entries in one Save.
void BM_PrefsThreeKeysAndSave(benchmark::State& state) {
    BenchFolder folder;
    auto store = OpenFilled(folder);
    int32_t value = 0;
    for (auto _ : state) {
        store->SetInt("Coins", ++value);
        store->SetString("Coins_encryption_check", "0123456789abcdef0123456789abcdef");
        // Cycles through 1, 2, 0 as the value grows.
        store->SetInt("Coins_used_key", value % 3);
        if (!store->Save()) state.SkipWithError("Save failed");
    }
}
BENCHMARK(BM_PrefsThreeKeysAndSave);

}  // namespace
