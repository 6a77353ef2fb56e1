// The engine: one frame in one function, and the state every part reads
// through its static view (Time, Input, Random, SceneManager, Application).
// Exactly one Engine is current at a time; tests make one per test.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/DesignSize.h"
#include "engine/Input.h"
#include "engine/Invoker.h"
#include "engine/PrefsStore.h"
#include "engine/Random.h"
#include "engine/RoutineRunner.h"
#include "engine/SceneLoader.h"
#include "engine/ServiceRegistry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/http/HttpClient.h"

class AssetDatabase;
class BackgroundTask;
class DurableFileWriter;

struct EngineConfig {
    std::string dataDir;    // resolved persistent data folder
    std::string assetsDir;  // the built-in resource tree
    std::optional<uint32_t> seed;
    int screenWidth = DesignSize::kWidth;
    int screenHeight = DesignSize::kHeight;
    bool headless = true;
    std::string language;   // overrides the system language when set
    bool logToFile = true;  // the debug log also goes to quadrop.log in the data folder
};

class Engine {
  public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // One frame of `unscaledDt` seconds:
    // poll input (while paused, only that and the draw; no time passes), touch routing, Update,
    // due delayed calls, HTTP transfers, routines (frame, seconds, async), LateUpdate, pending
    // scene change, draw, OnGUI, routines
    // waiting for the end of the frame, destroy queue.
    void Step(float unscaledDt);

    // Unscaled seconds during which nothing the engine knows of will change:
    // no due delayed call, no routine to resume, no per-frame countdown
    // (Time::KeepAwake), no scene, asset, HTTP or background work. 0: the next frame has work.
    // Valid after Step; a front end may sleep this long when nothing is drawn.
    double IdleSeconds() const;

    void SetPaused(bool paused);
    bool paused() const { return _paused; }
    void RequestQuit() { _quitRequested = true; }
    bool quitRequested() const { return _quitRequested; }
    // Sends OnApplicationQuit and releases every object; safe to call twice.
    void Shutdown();

    // The wall clock (engine/Clock.h): the system clock in a window; headless,
    // the real time at construction plus the unscaled time of the frames run.
    std::chrono::system_clock::time_point ClockNow() const;

    int targetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    void SetScreenSize(int width, int height) {
        _config.screenWidth = width;
        _config.screenHeight = height;
    }

    // Hooks of the layers above and of the front end.
    std::function<void(InputState&)> pollInput;
    std::function<void()> routeTouches;
    std::function<void()> draw;

    const EngineConfig& config() const { return _config; }
    World& world() { return *_world; }
    TimeState& time() { return _time; }
    InputState& input() { return _input; }
    RandomGenerator& random() { return _random; }
    // The second stream: effects, shakes and particles draw here, so how many
    // frames they ran never changes what the game's rules draw.
    RandomGenerator& effectsRandom() { return _effectsRandom; }
    static constexpr uint32_t kEffectsSeedMix = 0x9E3779B9u;
    Invoker& invoker() { return _invoker; }
    RoutineRunner& routines() { return _routines; }
    SceneLoader& scenes() { return _scenes; }
    // The program's services, handed in at start-up (engine/ServiceRegistry.h).
    ServiceRegistry& services() { return _services; }
    PrefsStore& prefs() { return *_prefs; }
    HttpClient& http() { return *_http; }
    // Files written durably off the main thread (engine/DurableFileWriter.h);
    // Shutdown waits for every write handed in.
    DurableFileWriter& fileWriter() { return *_fileWriter; }

    // Work on worker threads (BackgroundTask::Run); completed in Step.
    void AddBackgroundTask(std::shared_ptr<BackgroundTask> task) { _tasks.push_back(std::move(task)); }
    // For headless loops, which step fixed-time frames faster than real time:
    // while HTTP requests or background tasks are pending, waits up to
    // `seconds` for them to move on. The window never calls it.
    void AwaitPendingWork(float seconds);
    static constexpr float kHeadlessWait = 0.002f;

    // --- built-in resource tree (engine/assets/AssetDatabase.h) ---
    AssetDatabase& assets() { return *_assets; }
    // ---

  private:
    void PollBackgroundTasks();
    EngineConfig _config;
    std::chrono::system_clock::time_point _clockStart = std::chrono::system_clock::now();
    TimeState _time;
    InputState _input;
    RandomGenerator _random;
    RandomGenerator _effectsRandom;
    Invoker _invoker;
    RoutineRunner _routines;
    SceneLoader _scenes;
    ServiceRegistry _services;
    std::unique_ptr<PrefsStore> _prefs;
    std::unique_ptr<AssetDatabase> _assets;  // built-in resource tree; outlives the world
    std::unique_ptr<World> _world;
    std::unique_ptr<HttpClient> _http;
    std::unique_ptr<DurableFileWriter> _fileWriter;
    std::vector<std::shared_ptr<BackgroundTask>>
        _tasks;  // after the world: the requests it holds outlive their routines
    Engine* _previous = nullptr;
    int _targetFrameRate = 60;
    bool _paused = false;
    bool _quitRequested = false;
    bool _shutDown = false;
};

class Screen {
  public:
    static int width() { return Engine::Current().config().screenWidth; }
    static int height() { return Engine::Current().config().screenHeight; }
};
