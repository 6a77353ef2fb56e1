// quadrop-server: the reference game server.
//
//   quadrop-server --port 8080 --data DIR [--host 127.0.0.1] [--store sqlite:PATH|redis://HOST:PORT]
//                  [--tuning FILE]... [--require-replay on|off]
//   quadrop-server --make-key
//
// The cipher key is the setting "crypto.aesKey" of settings.xml in the data
// folder (over the game's assets/settings.xml); it must be the game's, made
// for this deployment. Replays are played with the GameFactor values of the
// Game scene under --assets, or of each --tuning FILE. --port 0 picks a free port; the first line on
// standard output names the address served.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "GameServer.h"
#include "ServerKey.h"
#include "engine/Settings.h"

namespace {

// The store commits each submission before its answer, so ending at once loses nothing.
void OnSignal(int) {
    std::_Exit(0);
}

void Usage() {
    std::fprintf(
        stderr,
        "usage: quadrop-server --port N --data DIR [--host ADDR] [--assets DIR]\n"
        "                      [--store sqlite:PATH|redis://HOST:PORT] [--threads N] [--reuse-port]\n"
        "                      [--cors-origin ORIGIN|*]\n"
        "                      [--max-body BYTES] [--max-connections N] [--max-per-address N]\n"
        "                      [--header-deadline-ms MS] [--body-deadline-ms MS]\n"
        "                      [--time-window S] [--registrations N] [--allow-shipped-key]\n"
        "                      [--tuning FILE]... [--require-replay on|off] [--max-replay-steps N]\n"
        "                      [--replay-budget-ms MS]\n"
        "       quadrop-server --make-key\n");
}

}  // namespace

int main(int argc, char** argv) {
    GameServer::Options options;
    std::string assets = QD_SOURCE_DIR "/assets";
    bool allowShippedKey = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        auto number = [&]() { return std::atoi(next().c_str()); };
        if (arg == "--make-key") {
            const std::string key = ServerKey::Make();
            if (key.empty()) return 1;
            std::printf("%s\n", key.c_str());
            return 0;
        } else if (arg == "--port")
            options.port = number();
        else if (arg == "--data")
            options.dataDir = next();
        else if (arg == "--host")
            options.host = next();
        else if (arg == "--assets")
            assets = next();
        else if (arg == "--store")
            options.store = next();
        else if (arg == "--threads")
            options.threads = number();
        else if (arg == "--cors-origin")
            options.corsOrigin = next();
        else if (arg == "--reuse-port")
            options.reusePort = true;
        else if (arg == "--max-body")
            options.maxBodyBytes = static_cast<size_t>(std::atoll(next().c_str()));
        else if (arg == "--max-connections")
            options.maxConnections = number();
        else if (arg == "--max-per-address")
            options.maxConnectionsPerAddress = number();
        else if (arg == "--header-deadline-ms")
            options.headerDeadlineMilliseconds = number();
        else if (arg == "--body-deadline-ms")
            options.bodyDeadlineMilliseconds = number();
        else if (arg == "--time-window")
            options.timeWindowSeconds = number();
        else if (arg == "--registrations")
            options.registrationsPerWindow = number();
        else if (arg == "--tuning")
            options.tuningFiles.push_back(next());
        else if (arg == "--require-replay") {
            const std::string v = next();
            if (v != "on" && v != "off") {
                Usage();
                return 2;
            }
            options.requireReplay = v == "on";
        } else if (arg == "--max-replay-steps")
            options.maxReplaySteps = static_cast<size_t>(std::atoll(next().c_str()));
        else if (arg == "--replay-budget-ms")
            options.replayBudgetMicroseconds = number() * 1000;
        else if (arg == "--allow-shipped-key")
            allowShippedKey = true;
        else {
            Usage();
            return 2;
        }
    }
    if (options.dataDir.empty()) {
        std::fprintf(stderr, "quadrop-server: --data DIR is needed (its settings.xml holds the key)\n");
        return 2;
    }
    // The development key as shipped, then the deployment's settings over it.
    if (!Settings::Load(assets, assets)) {
        std::fprintf(stderr, "quadrop-server: cannot read the settings in %s\n", assets.c_str());
        return 1;
    }
    const std::string shipped = allowShippedKey ? std::string() : Settings::Get("crypto.aesKey");
    Settings::Load(options.dataDir, assets);
    const std::string problem = ServerKey::Problem(Settings::Get("crypto.aesKey"), shipped);
    if (!problem.empty()) {
        std::fprintf(stderr, "quadrop-server: %s\n", problem.c_str());
        return 1;
    }
    options.assetsDir = assets;
    GameServer server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (!server.Start(options)) {
        // The line above says why: the address, the store or the tuning files.
        std::fprintf(stderr, "quadrop-server: cannot start on %s:%d\n", options.host.c_str(), options.port);
        return 1;
    }
    std::printf("quadrop-server on %s\n", server.BaseUrl().c_str());
    std::fflush(stdout);
    for (;;) pause();
}
