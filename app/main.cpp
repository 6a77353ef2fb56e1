// Quadrop: the program. Parses the command line, makes the engine and runs it
// in a window or headless.
#include <stdlib.h>
#ifndef __EMSCRIPTEN__
#include <malloc.h>
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppServices.h"
#include "app/CommandLine.h"
#include "app/ReplayRun.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "engine/Application.h"
#include "engine/DataFolderLock.h"
#include "engine/Debug.h"
#include "engine/DesignSize.h"
#include "engine/Engine.h"
#include "engine/FileReader.h"
#include "engine/SceneLoader.h"
#include "engine/backend/headless/HeadlessApp.h"
#include "engine/backend/sdl/SdlWindowApp.h"
#include "framework/ContentUpdate.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "toolkit/UIInput.h"
#include "toolkit/UIToolkit.h"
#include "widgets/ClickLabel.h"
#ifdef __EMSCRIPTEN__
#include "engine/GameObject.h"
#include "engine/backend/sdl/web/WebLoop.h"
#include "game/GameSceneProbe.h"
#include "toolkit/UILabel.h"
#endif

namespace {

// The first source that applies wins: the option, the environment variable, a folder placed
// relative to the program, then the source tree. The first two are taken as given, and main checks
// that the result is a folder.
std::string FindAssets(const CommandLine& cl) {
    namespace fs = std::filesystem;
    if (cl.assetsDir) return *cl.assetsDir;
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("QUADROP_ASSETS_DIR"); env && *env) return env;
    std::error_code ec;
    // This link to the running program exists on Linux. Where it cannot be read, ec is set and the
    // search goes on to the source tree.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // settings.xml marks a real resource folder, so a folder that merely has the right name is
        // passed over. canonical takes the ".." out of the path.
        for (fs::path p : {exe.parent_path() / "assets", exe.parent_path() / "../share/quadrop/assets"})
            if (fs::exists(p / "settings.xml", ec)) return fs::canonical(p, ec).string();
    }
    return std::string(QD_SOURCE_DIR) + "/assets";
}

// A data folder made for one run and removed with everything in it afterwards.
class TempDataFolder {
  public:
    TempDataFolder() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "quadrop-replay-XXXXXX").string();
        if (!ec && mkdtemp(pattern.data())) _path = pattern;
    }
    ~TempDataFolder() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;
    const std::string& path() const { return _path; }

  private:
    std::string _path;
};

const char* kFirstScene = "Game";
const char* kContentUpdateScene = "Title";  // runs the content update before the first game
constexpr int kExitFolderInUse = 3;

// A scene named on the command line wins, even when a content update address is set. In a scripted
// run this must come after RunSetup, so that preferences and settings are in place first.
void LoadFirstScene(const CommandLine& cl) {
    if (!cl.scene.empty())
        SceneManager::LoadSceneAsync(cl.scene);
    else
        SceneManager::LoadSceneAsync(ContentUpdate::BaseUrl().empty() ? kFirstScene : kContentUpdateScene);
}

// Gives an exit status: 0 also when no screenshot was asked for, 1 when it cannot be written.
int SaveScreenshot(HeadlessApp& app, const std::string& file) {
    if (file.empty()) return 0;
    if (!app.SaveScreenshot(file)) {
        std::fprintf(stderr, "quadrop: cannot write the screenshot %s\n", file.c_str());
        return 1;
    }
    return 0;
}

int RunHeadless(Engine& engine, UIToolkit& toolkit, const CommandLine& cl) {
    HeadlessApp app(engine, &toolkit);
    LoadFirstScene(cl);
    // With no window to close, the run needs an end of its own: 60 frames unless --frames says
    // otherwise.
    app.Run(cl.frames.value_or(60));
    return SaveScreenshot(app, cl.screenshot);
}

int RunWindow(Engine& engine, UIToolkit& toolkit, const CommandLine& cl) {
    WindowConfig window;
    if (cl.width > 0) {
        window.width = cl.width;
        window.height = cl.height;
        window.remember = false;  // the size asked for, not the last one
    }
    window.launchPicture = true;  // the first frame at once, the game's screen when it is built
#ifdef __EMSCRIPTEN__
    // The page reads the state the scenario driver dumps (Module.dump()). Made
    // before the window, which then takes the input over; it lives as long as the page.
    static ScenarioRunner state(engine);
    WebLoop::dump = [] { return state.Dump().dump(); };
    WebLoop::locate = [](const std::string& target, glm::vec2& touch) {
        // Touches, and what the scenario driver locates, are in design pixels.
        // "cell ROW COL": where that board cell's block is drawn, as "tap ROW COL" taps it.
        int row = 0, col = 0;
        if (std::sscanf(target.c_str(), "cell %d %d", &row, &col) == 2)
            return GameSceneProbe::CellScreenPosition(row, col, touch, DesignSize::kWidth,
                                                      DesignSize::kHeight);
        const std::optional<glm::vec2> p = state.Locate(target);
        if (p) touch = *p;
        return p.has_value();
    };
    WebLoop::text = [](const std::string& path) {
        GameObject* o = GameObject::FindPath(path);
        UILabel* label = o ? o->GetComponent<UILabel>() : nullptr;
        return label ? label->text() : std::string();
    };
#endif
    SdlWindowApp app(engine, &toolkit, window);
    app.onTextInput = UIInput::ReceiveText;
    if (!app.Open()) {
        std::fprintf(stderr,
                     "quadrop: no display to open a window on. Run with --headless, or under xvfb-run "
                     "(xvfb-run -a scripts/run.sh).\n");
        return 1;
    }
    LoadFirstScene(cl);
#ifdef __EMSCRIPTEN__
    WebLoop::Run(engine, app);  // the browser runs the frames from here on
#endif
    int status = 0;
    if (cl.frames) {
        app.StepFrames(*cl.frames);
    } else {
        status = app.Run();
    }
    if (!cl.screenshot.empty() && !app.SaveScreenshot(cl.screenshot)) {
        std::fprintf(stderr, "quadrop: cannot write the screenshot %s\n", cl.screenshot.c_str());
        status = 1;
    }
    return status;
}

// Reads and checks the whole script before anything runs.
bool LoadScript(const std::string& file, std::vector<ScenarioCommand>& commands, std::string& error) {
    std::string text;
    if (!FileReader::Read(file, text, error)) {
        error = "cannot read the script: " + error;
        return false;
    }
    if (!ScenarioScript::Parse(text, commands, error)) {
        error = file + ": " + error;
        return false;
    }
    return true;
}

// The commands of a script, then the dump; false with the reason printed.
bool RunCommands(ScenarioRunner& runner, const CommandLine& cl,
                 const std::vector<ScenarioCommand>& commands) {
    std::string error;
    bool ok = runner.RunSetup(commands, error);
    if (ok) {
        LoadFirstScene(cl);
        ok = runner.RunRest(commands, error);
    }
    if (ok && !cl.dump.empty()) ok = runner.WriteDump(cl.dump, error);
    if (!ok) std::fprintf(stderr, "quadrop: %s: %s\n", cl.script.c_str(), error.c_str());
    return ok;
}

int RunScript(Engine& engine, UIToolkit& toolkit, const CommandLine& cl,
              const std::vector<ScenarioCommand>& commands) {
    HeadlessApp app(engine, &toolkit);
    ScenarioRunner runner(engine);
    runner.saveScreenshot = [&app](const std::string& file) { return app.SaveScreenshot(file); };
    if (!RunCommands(runner, cl, commands)) return 1;
    return SaveScreenshot(app, cl.screenshot);
}

// The same commands in a real window: each frame is drawn and presented as the
// window presents it, and screenshots are read back from the window.
int RunScriptInWindow(Engine& engine, UIToolkit& toolkit, const CommandLine& cl,
                      const std::vector<ScenarioCommand>& commands) {
    WindowConfig window;
    window.width = cl.width > 0 ? cl.width : DesignSize::kWidth;  // one window pixel per design pixel
    window.height = cl.width > 0 ? cl.height : DesignSize::kHeight;
    window.remember = false;
    window.scripted = true;
    SdlWindowApp app(engine, &toolkit, window);
    if (!app.Open()) {
        std::fprintf(stderr,
                     "quadrop: no display to open a window on. Run the script with --headless, or under "
                     "xvfb-run.\n");
        return 1;
    }
    ScenarioRunner runner(engine);  // after Open: the window's events are polled first
    runner.stepFrame = [&app](float frameTime) { app.StepScripted(frameTime); };
    runner.saveScreenshot = [&app](const std::string& file) { return app.SaveScreenshot(file); };
    if (!RunCommands(runner, cl, commands)) return 1;
    if (!cl.screenshot.empty() && !app.SaveScreenshot(cl.screenshot)) {
        std::fprintf(stderr, "quadrop: cannot write the screenshot %s\n", cl.screenshot.c_str());
        return 1;
    }
    return 0;
}

// Plays a replay headless, or in a window at a watchable pace; prints its score.
int RunReplay(Engine& engine, UIToolkit& toolkit, const CommandLine& cl, const Replay& replay,
              bool inWindow) {
    std::unique_ptr<HeadlessApp> headless;
    std::unique_ptr<SdlWindowApp> window;
    if (inWindow) {
        WindowConfig config;
        config.width = cl.width > 0 ? cl.width : DesignSize::kWidth;
        config.height = cl.width > 0 ? cl.height : DesignSize::kHeight;
        config.remember = false;
        config.scripted = true;
        window = std::make_unique<SdlWindowApp>(engine, &toolkit, config);
        if (!window->Open()) {
            std::fprintf(stderr,
                         "quadrop: no display to open a window on. Run the replay with --headless.\n");
            return ReplayRun::kOtherScore;
        }
    } else {
        headless = std::make_unique<HeadlessApp>(engine, &toolkit);
    }
    ScenarioRunner runner(engine);  // after the window: its events are polled first
    if (window) runner.stepFrame = [&window](float frameTime) { window->StepScripted(frameTime); };
    ReplayRun run(runner, replay, inWindow);
    std::string error;
    int score = 0;
    bool ok = run.Setup(error);
    if (ok) {
        LoadFirstScene(cl);
        ok = run.Play(score, error);
    }
    if (!ok) {
        std::fprintf(stderr, "quadrop: %s: %s\n", cl.replay.c_str(), error.c_str());
        return ReplayRun::kOtherScore;
    }
    std::printf("replay score %d\n", score);
    std::fflush(stdout);
    if (score != replay.score) {
        std::fprintf(stderr, "quadrop: %s: the replay says its score is %d, but its actions score %d\n",
                     cl.replay.c_str(), replay.score, score);
        return ReplayRun::kOtherScore;
    }
    return ReplayRun::kSameScore;
}

}  // namespace

namespace {
// Big buffers (decoded pictures, the popups' blur, scaled images, the glyph
// atlas as it grows) get pages of their own and give them back when freed.
// glibc otherwise raises this threshold each time such a buffer is freed, and
// later ones are cut from the heap, whose freed middle it keeps: the process
// grew game after game in steps.
void KeepBigBuffersApart() {
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}
}  // namespace

int main(int argc, char** argv) {
    KeepBigBuffersApart();
    ClickLabel::openUrl = [](const std::string& url) { return Platform::Urls().OpenURL(url); };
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

    std::vector<ScenarioCommand> commands;
    if (!cl.script.empty() && !LoadScript(cl.script, commands, error)) {
        std::fprintf(stderr, "quadrop: %s\n", error.c_str());
        return 2;
    }
    // A replay plays in a data folder of its own, made for the run and removed
    // after it: the player's game, high score and replays stay as they are.
    Replay replay;
    std::optional<TempDataFolder> replayFolder;
    if (!cl.replay.empty()) {
        if (!cl.script.empty() || cl.dataDir || cl.scene.size()) {
            std::fprintf(
                stderr,
                "quadrop: --replay plays a game of its own: leave out --script, --data-dir and --scene\n");
            return 2;
        }
        if (!ReplayRun::Load(cl.replay, replay, error)) {
            std::fprintf(stderr, "quadrop: %s\n", error.c_str());
            return ReplayRun::kBadFile;
        }
        replayFolder.emplace();
        if (replayFolder->path().empty()) {
            std::fprintf(stderr, "quadrop: cannot make a data folder for the replay\n");
            return 1;
        }
    }

    EngineConfig config;
    config.assetsDir = FindAssets(cl);
    if (std::error_code ec; !std::filesystem::is_directory(config.assetsDir, ec)) {
        std::fprintf(stderr, "quadrop: the resource folder %s is not a folder\n", config.assetsDir.c_str());
        return 2;
    }
    config.dataDir = replayFolder ? replayFolder->path() : Application::ResolveDataDir(cl.dataDir);
    // One running program per data folder; a second one leaves it alone. A
    // folder where no lock can be taken (nothing can be written there) is
    // played without one.
    DataFolderLock lock;
    const DataFolderLock::Outcome locked = lock.Take(config.dataDir, error);
    if (locked == DataFolderLock::Outcome::InUse) {
        std::fprintf(stderr, "quadrop: %s\n", error.c_str());
        if (!cl.headless && cl.script.empty()) SdlWindowApp::ShowError("Quadrop", error);
        return kExitFolderInUse;
    }
    config.seed = replayFolder ? std::optional<uint32_t>(replay.seed) : cl.seed;
    // A script or a replay runs on simulated time with recorded sound, in a window or not.
    config.headless = cl.headless || !cl.script.empty() || replayFolder;
    Engine engine(config);
    Platform::InstallCrashHandler();
    Debug::Log("Quadrop " + std::string(Application::kVersion) + ", data folder " + config.dataDir);
    if (locked == DataFolderLock::Outcome::NoLock)
        Debug::LogWarning("The data folder is used without a lock: " + error);

    const std::string firstScene = cl.scene.empty() ? kFirstScene : cl.scene;
    if (!engine.scenes().CanLoad(firstScene)) {
        std::fprintf(stderr, "quadrop: there is no scene named %s in %s\n", firstScene.c_str(),
                     config.assetsDir.c_str());
        engine.Shutdown();
        return 2;
    }
    UIToolkit toolkit(engine);
    // The services, in their order, before the first scene asks for them.
    AppServices services(engine);
    // SDL's dummy or offscreen driver asked for by name means no display: scripts then run headless.
    const bool scripted = !cl.script.empty() || replayFolder;
    const bool scriptInWindow = scripted && !cl.headless && SdlWindowApp::HasDisplay();
    if (scripted && !cl.headless && !scriptInWindow && !SdlWindowApp::NoDisplayAsked())
        std::fprintf(stderr, "quadrop: no display to open a window on; the %s runs headless\n",
                     replayFolder ? "replay" : "script");
    int status = replayFolder         ? RunReplay(engine, toolkit, cl, replay, scriptInWindow)
                 : scriptInWindow     ? RunScriptInWindow(engine, toolkit, cl, commands)
                 : !cl.script.empty() ? RunScript(engine, toolkit, cl, commands)
                 : cl.headless        ? RunHeadless(engine, toolkit, cl)
                                      : RunWindow(engine, toolkit, cl);
    engine.Shutdown();
    return status;
}
