// Patch throughput from a server on 127.0.0.1: 50 bundles of 2 MB each,
// published by the content publisher, downloaded by the patcher inside the
// game loop. Reports MB/s, frames, and the longest and mean frame (wall clock
// and the main thread's processor time), with the frames run back to back and
// paced at 60 frames a second.
#ifdef QD_HAVE_HTTPLIB

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "app/AppServices.h"
#include "data/DataContainer.h"
#include "data/PatchManager.h"
#include "data/ResManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "tests/support/BuildPaths.h"
#include "tools/quadrop-publish/ContentPublisher.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kBundles = 50;
constexpr size_t kBundleBytes = 2u * 1024 * 1024;

struct Site {
    fs::path root = fs::temp_directory_path() / ("quadrop-bench-" + std::to_string(::getpid()));
    httplib::Server server;
    std::thread thread;
    int port = 0;
    int64_t bytes = 0;

    Site() {
        const fs::path source = root / "source";
        std::mt19937 random(7);
        for (int i = 0; i < kBundles; ++i) {
            const fs::path folder = source / ("Pack" + std::to_string(i));
            fs::create_directories(folder);
            std::vector<uint32_t> words(kBundleBytes / 4);
            for (uint32_t& w : words) w = random();  // incompressible: the bundle stays 2 MB
            std::ofstream(folder / "Data.bytes", std::ios::binary)
                .write(reinterpret_cast<const char*>(words.data()), std::streamsize(kBundleBytes));
        }
        std::string error;
        for (const auto& p : publish::Publish({source, root / "site", "desktop", {}}, error))
            bytes += int64_t(p.bytes);
        server.set_mount_point("/", (root / "site").string());
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Site() {
        server.stop();
        thread.join();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

Site& TheSite() {
    static Site site;
    return site;
}

void BM_PatchFromLoopback(benchmark::State& state) {
    Site& site = TheSite();
    const bool paced = state.range(0) != 0;
    double seconds = 0, longest = 0, longestCpu = 0, frameSum = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const fs::path data = site.root / "data";
        std::error_code ec;
        fs::remove_all(data, ec);
        fs::create_directories(data);
        EngineConfig config;
        config.dataDir = data.string();
        config.assetsDir = std::string(SourceDir()) + "/assets";
        config.seed = 1;
        config.logToFile = false;
        Engine engine(config);
        AppServices services(engine);
        DataContainer::Instance()->InitAssetBundleURL("http://127.0.0.1:" + std::to_string(site.port) + "/",
                                                      "desktop/", "desktop", false);
        PatchManager* patch = PatchManager::Instance();
        // The display's template and art load once, before the clock starts: that is
        // asset loading, not download work.
        GameObject::Destroy(ResManager::GetObject_Inst("Common/Patch/", "Prefab_PatchState"));
        engine.Step(1.0f / 60.0f);
        bool done = false;

        patch->CheckPatchInfo([&](PatchManager::PATCH_STATE s) {
            if (s == PatchManager::PATCH_STATE::GET_PATCH_CHECK && patch->CheckExistPatch())
                patch->UpdatePatch();
            if (s == PatchManager::PATCH_STATE::END || int(s) >= 4) done = true;
        });
        const auto start = Clock::now();
        while (!done) {
            const auto frameStart = Clock::now();
            const double cpuStart = ThreadCpuSeconds();
            engine.Step(1.0f / 60.0f);
            const double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
            longest = std::max(longest, spent);
            longestCpu = std::max(longestCpu, ThreadCpuSeconds() - cpuStart);
            frameSum += spent;
            ++frames;
            if (paced && spent < 1.0 / 60.0)
                std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / 60.0 - spent));
        }
        seconds += std::chrono::duration<double>(Clock::now() - start).count();

        if (patch->_state != PatchManager::PATCH_STATE::END) state.SkipWithError("the patch failed");
    }
    state.counters["MB/s"] = double(site.bytes) * double(state.iterations()) / seconds / 1e6;
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.counters["longest_frame_ms"] = longest * 1000.0;
    // The main thread's own time in its longest frame, without the time the
    // system gave other processes (this machine may be shared).
    state.counters["longest_frame_cpu_ms"] = longestCpu * 1000.0;
    state.counters["mean_frame_ms"] = frameSum / double(frames) * 1000.0;
}
BENCHMARK(BM_PatchFromLoopback)
    ->ArgName("paced60")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

#endif
