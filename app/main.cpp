// Quadrop: the program. Parses the command line, makes the engine and runs it
// in a window or headless.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"

namespace {

std::string FindAssets(const CommandLine& cl) {
    namespace fs = std::filesystem;
    if (cl.assetsDir) return *cl.assetsDir;
    if (const char* env = std::getenv("QUADROP_ASSETS_DIR"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path p : {exe.parent_path() / "assets", exe.parent_path() / "../share/quadrop/assets"})
            if (fs::exists(p / "settings.xml", ec)) return fs::canonical(p, ec).string();
    }
    return std::string(QD_SOURCE_DIR) + "/assets";
}

int RunHeadless(Engine& engine, const CommandLine& cl) {
    const int frames = cl.frames.value_or(60);
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.Step(1.0f / 60.0f);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine cl;
    std::string error;
    if (!cl.Parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
        std::fprintf(stderr, "quadrop: %s\n%s", error.c_str(), CommandLine::Usage());
        return 2;
    }
    if (cl.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("Quadrop %s\n", Application::kVersion);
        return 0;
    }

    EngineConfig config;
    config.dataDir = Application::ResolveDataDir(cl.dataDir);
    config.assetsDir = FindAssets(cl);
    config.seed = cl.seed;
    config.headless = cl.headless;
    Engine engine(config);
    Debug::Log("Quadrop " + std::string(Application::kVersion) + ", data folder " + config.dataDir);

    int status = RunHeadless(engine, cl);
    engine.Shutdown();
    return status;
}
