// The game-server client against the reference server on loopback:
// - the queued path (one request at a time, reachability answered by a good
//   ping level) and asynchronous requests, in requests per second, with the
//   main thread's own time per request as a counter ("mainUs");
// - the encryption's share: building and encrypting a request record, and
//   unwrapping, decrypting and decoding an answer;
// - the frame cost with 100 asynchronous requests in flight;
// - the server: leaderboard submissions per second from 16 client threads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "GameServer.h"
#include "app/AppServices.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "framework/base/Crypto.h"
#include "framework/base/Log.h"
#include "network/RecordSignature.h"
#include "network/WWWData.h"
#include "network/WWWRequest.h"
#include "network/WebConnector.h"
#include "network/pingChecker.h"
#include "tests/support/BuildPaths.h"

// Last: it brings <resolv.h>, whose _res macro would rename a request field.
#include <httplib.h>

namespace {

using Clock = std::chrono::steady_clock;

struct BenchFolder {
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quadrop-netbench-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path = made;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

class WWWBenchEcho : public WWWData {
    QD_REQUEST(WWWBenchEcho)
  public:
    std::shared_ptr<AckParam> Ack() override { return GetAck<AckParam>(); }
};

// An engine, a scene root, the server and a started connector whose checks
// pass at once (good ping level).
struct Rig {
    Rig() {
        Log::LogEnable(false);
        EngineConfig config;
        config.dataDir = folder.path;
        config.assetsDir = std::string(SourceDir()) + "/assets";
        engine = std::make_unique<Engine>(config);
        services = std::make_unique<AppServices>(*engine);  // as the program builds them
        GameObject* ui = GameObject::Create("UI Root");
        GameObject::Create("Root", ui);
        GameServer::Options options;
        options.dataDir = folder.path;
        options.registrationsPerWindow = 1 << 30;  // every benchmark client is a new player
        options.requireReplay = false;             // the connector's cost, not the replay's
        server.SetLogSink([](const std::string&) {});
        server.Start(options);
        WebConnector::setConnectInfo(false, "127.0.0.1:{0}/", server.port());
        WebConnector::setConnectPingInfo("http://127.0.0.1:{0}/ping", server.port());
        WebConnector::Start();
        WebConnector* c = WebConnector::Find();
        c->AttachPingChecker();
        c->_pingChecker->init(true, "", 5, 0, 0, 1, 1);
        c->_pingChecker->ResultPing(true);
    }
    ~Rig() {
        server.Stop();
        engine.reset();
        Log::LogEnable(true);
    }
    // One frame; its duration is added to the main thread's time.
    void Step() {
        auto t = Clock::now();
        engine->Step(1.0f / 60.0f);
        mainThread += Clock::now() - t;
    }
    std::shared_ptr<WWWBenchEcho> Send(bool async) {
        auto t = Clock::now();
        auto www = WebConnector::Find()->Add<WWWBenchEcho>();
        www->_async = async;
        www->_webFormat = nullptr;
        WebConnector::Find()->_spanTimes.clear();  // the repeat filter is not what is measured
        www->Req();
        const auto spent = Clock::now() - t;
        mainThread += spent;
        sending += spent;
        return www;
    }
    BenchFolder folder;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<AppServices> services;
    GameServer server;
    Clock::duration mainThread{};
    Clock::duration sending{};  // in Send alone
};

void Report(benchmark::State& state, Rig& rig, int64_t requests) {
    state.SetItemsProcessed(requests);
    state.counters["mainUs"] = benchmark::Counter(
        std::chrono::duration<double, std::micro>(rig.mainThread).count() / static_cast<double>(requests));
    state.counters["sendUs"] = benchmark::Counter(
        std::chrono::duration<double, std::micro>(rig.sending).count() / static_cast<double>(requests));
}

// Queued: one request at a time, each answered before the next goes. The
// frames are stepped back to back, so "mainUs" also holds the frames that
// only waited (an upper bound of the client's own cost); "sendUs" is the
// request's making and sending alone.
void BM_QueuedRequest(benchmark::State& state) {
    Rig rig;
    int64_t n = 0;
    for (auto _ : state) {
        rig.Send(false);
        do rig.Step();
        while (!WebConnector::GetClearState());
        ++n;
    }
    Report(state, rig, n);
}
BENCHMARK(BM_QueuedRequest)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Asynchronous: batches in flight together (a burst of new connections to
// the reference server each time).
void BM_AsyncRequests(benchmark::State& state) {
    Rig rig;
    const int batch = static_cast<int>(state.range(0));
    int64_t n = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) rig.Send(true);
        do rig.Step();
        while (!WebConnector::GetClearState());
        n += batch;
    }
    Report(state, rig, n);
}
BENCHMARK(BM_AsyncRequests)->Arg(10)->Arg(50)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond);

// The frame with 100 asynchronous requests in flight that the server holds
// (it answers after 10 s; the requests are cut when the rig goes).
void BM_FrameWith100InFlight(benchmark::State& state) {
    Rig rig;
    ServerBehaviour hold;
    hold.noAnswer = true;
    rig.server.SetBehaviour("BenchEcho", hold);
    for (int i = 0; i < 100; ++i) rig.Send(true);
    for (int i = 0; i < 30; ++i) rig.Step();  // connections made
    for (auto _ : state) rig.engine->Step(1.0f / 60.0f);
    state.counters["inFlight"] = static_cast<double>(Engine::Current().http().activeCount());
}
BENCHMARK(BM_FrameWith100InFlight)->Unit(benchmark::kMicrosecond);

// The longest frame while a server answers with `range(0)` MiB: the answer is
// cut at the cap ("server.maxAnswerBytes") and decoded off the frame, so no
// frame waits for it. "frames" counts the frames until the request ended.
void BM_LongestFrameWithAHugeAnswer(benchmark::State& state) {
    Rig rig;
    ServerBehaviour big;
    big.padBytes = static_cast<size_t>(state.range(0)) * 1024 * 1024;
    rig.server.SetBehaviour("BenchEcho", big);
    double longest = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        rig.Send(true);
        do {
            const auto t = Clock::now();
            rig.engine->Step(1.0f / 60.0f);
            longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - t).count());
            ++frames;
        } while (!WebConnector::GetClearState());
    }
    state.counters["longestFrameMs"] = longest;
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LongestFrameWithAHugeAnswer)
    ->Arg(60)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The encryption's share of a request: the record built, written as JSON and encrypted.
void BM_BuildRequestFormat(benchmark::State& state) {
    Rig rig;
    ReqParam req;
    for (auto _ : state)
        benchmark::DoNotOptimize(WebConnector::getWebFormat("api/BenchEcho/", &req, 3, true));
}
BENCHMARK(BM_BuildRequestFormat);

void BM_BuildRequestFormatPlain(benchmark::State& state) {
    Rig rig;
    WebConnector::Find()->_isCrypto = false;
    ReqParam req;
    for (auto _ : state)
        benchmark::DoNotOptimize(WebConnector::getWebFormat("api/BenchEcho/", &req, 3, true));
}
BENCHMARK(BM_BuildRequestFormatPlain);

// ... and of an answer: unwrapped and decrypted, then decoded.
void BM_UnwrapAnswer(benchmark::State& state) {
    Rig rig;
    AckParam ack;
    ack._result = WWWState::STATE_SUCCESS;
    const std::string body = GameServer::WrapAnswer(ack.Dump());
    for (auto _ : state) benchmark::DoNotOptimize(WWWRequest::UnwrapAnswer(body));
}
BENCHMARK(BM_UnwrapAnswer);

void BM_DecodeAnswer(benchmark::State& state) {
    Rig rig;
    AckParam ack;
    ack._result = WWWState::STATE_SUCCESS;
    const std::string json = ack.Dump();
    for (auto _ : state) benchmark::DoNotOptimize(WWWParam::Parse<AckParam>(json));
}
BENCHMARK(BM_DecodeAnswer);

// Reference server: sustained signed leaderboard submissions from 16 client
// threads, each a player of its own on its own keep-alive connection, each
// submission a SQLite transaction (WAL, synchronous=NORMAL).
void BM_ServerSubmissions16Clients(benchmark::State& state) {
    Rig rig;
    const int port = rig.server.port();
    constexpr int kClients = 16;
    constexpr int kPerClient = 200;
    int64_t total = 0;
    for (auto _ : state) {
        std::atomic<int> failures{0};
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c)
            clients.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                auto made = client.Post("/api/LeaderboardRegister/",
                                        httplib::Params{{"inputParam", Crypto::AES::Encrypt("{}")}});
                auto ack = made && made->status == 200 ? WWWRequest::UnwrapAnswer(made->body) : std::nullopt;
                auto player = ack ? nlohmann::json::parse(*ack, nullptr, false) : nlohmann::json();
                if (!player.is_object() || !player.contains("_secret")) {
                    failures += kPerClient;
                    return;
                }
                const std::string id = player["_playerId"], secret = player["_secret"];
                for (int i = 0; i < kPerClient; ++i) {
                    nlohmann::json req = {{"_playerId", id}, {"_score", i * 7 + c}};
                    RecordSignature::Sign(req, secret, RecordSignature::NowSeconds());
                    httplib::Params form{{"inputParam", Crypto::AES::Encrypt(req.dump())}};
                    auto res = client.Post("/api/LeaderboardSubmit/", form);
                    if (!res || res->status != 200) ++failures;
                }
            });
        for (auto& t : clients) t.join();
        if (failures) state.SkipWithError("submissions failed");
        total += kClients * kPerClient;
    }
    state.SetItemsProcessed(total);
}
BENCHMARK(BM_ServerSubmissions16Clients)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
