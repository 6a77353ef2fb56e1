// quadrop-server: the reference game server.
//
//   quadrop-server --port 8080 --data /var/lib/quadrop-server [--host 127.0.0.1]
//
// The cipher key is the setting "crypto.aesKey" of the game's settings
// (assets/settings.xml, overridden by settings.xml in the data folder); it
// must be the game's. --port 0 picks a free port; the first line on
// standard output names the address served.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "GameServer.h"
#include "engine/Settings.h"

namespace {

// The store commits each submission, so ending at once loses nothing.
void OnSignal(int) {
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    GameServer::Options options;
    std::string assets = QD_SOURCE_DIR "/assets";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--port")
            options.port = std::atoi(next().c_str());
        else if (arg == "--data")
            options.dataDir = next();
        else if (arg == "--host")
            options.host = next();
        else if (arg == "--assets")
            assets = next();
        else if (arg == "--max-body")
            options.maxBodyBytes = static_cast<size_t>(std::atoll(next().c_str()));
        else {
            std::fprintf(stderr,
                         "usage: quadrop-server --port N --data DIR [--host ADDR] [--assets DIR] [--max-body "
                         "BYTES]\n");
            return 2;
        }
    }
    if (options.dataDir.empty()) {
        std::fprintf(stderr, "quadrop-server: --data DIR is needed (the leaderboard's folder)\n");
        return 2;
    }
    if (!Settings::Load(options.dataDir, assets)) {
        std::fprintf(stderr, "quadrop-server: cannot read the settings in %s\n", assets.c_str());
        return 1;
    }
    GameServer server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (!server.Start(options)) {
        std::fprintf(stderr, "quadrop-server: cannot serve on %s:%d\n", options.host.c_str(), options.port);
        return 1;
    }
    std::printf("quadrop-server on %s\n", server.BaseUrl().c_str());
    std::fflush(stdout);
    for (;;) pause();
}
