#include "engine/Engine.h"

#ifndef __EMSCRIPTEN__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/BackgroundTask.h"
#include "engine/Debug.h"
#include "engine/DurableFileWriter.h"
#include "engine/SceneFile.h"
#include "engine/Settings.h"
#include "engine/assets/AssetDatabase.h"

namespace {
Engine* g_current = nullptr;  // the documented current engine
}

Engine::Engine(EngineConfig config) : _config(std::move(config)) {
    _previous = g_current;
    g_current = this;
    if (_config.seed) {
        _random.Force(*_config.seed);
        _effectsRandom.Force(*_config.seed ^ kEffectsSeedMix);
    } else {
        auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        _random.Seed(static_cast<uint32_t>(now ^ (now >> 32)));
        _effectsRandom.Seed(static_cast<uint32_t>(now ^ (now >> 32)) ^ kEffectsSeedMix);
    }
    if (!_config.dataDir.empty()) {
        if (_config.logToFile) Debug::OpenLogFile(_config.dataDir + "/quadrop.log");
        Settings::Load(_config.dataDir, _config.assetsDir);
        _prefs = PrefsStore::Open(_config.dataDir + "/prefs.db");
    } else {
        _prefs = PrefsStore::OpenInMemory();
    }
    PrefsStore::SetCurrent(_prefs.get());
    // --- built-in resource tree: assets, and scenes from "Scenes/<Name>.scene.xml" ---
    _assets = std::make_unique<AssetDatabase>(_config.assetsDir);
    _scenes.SetFallback([](const std::string& name) { return SceneFile::Prepare(name); });
    // ---
    _world = std::make_unique<World>();
    _http = std::make_unique<HttpClient>();
    _fileWriter = std::make_unique<DurableFileWriter>();
}

Engine::~Engine() {
    Shutdown();
    _routines.Clear();
    _invoker.Clear();
    _world.reset();
    _http.reset();
    _fileWriter.reset();  // joins the writer; what failed is still logged
    _prefs->Save();
    // Another engine may have set its own store since; only this engine's pointer is cleared.
    if (PrefsStore::Current() == _prefs.get()) PrefsStore::SetCurrent(nullptr);
    _prefs.reset();
    if (_config.logToFile && !_config.dataDir.empty()) Debug::CloseLogFile();
    g_current = _previous;
}

Engine& Engine::Current() {
    if (!g_current) {
        Debug::LogError("No engine is running");
        std::abort();
    }
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

namespace {
// Hands the pages of freed memory back to the system. The allocator keeps the
// pages of freed blocks; a scene change frees the whole last scene (a game's
// objects, its popups' pictures, its effects' buffers) and would otherwise
// leave megabytes of them, which add up game after game.
void ReturnFreedMemory() {
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
    malloc_trim(0);
#endif
}
}  // namespace

void Engine::Step(float unscaledDt) {
    _input.NewFrame();
    const bool wasPaused = _paused;
    if (pollInput) pollInput(_input);
    // While the application is away (window unfocused or minimised, like a phone
    // application in the background) nothing runs and no time passes; the frame
    // that brings it back starts where the game stopped.
    if (_paused) {
        if (draw) draw();
        return;
    }
    _time.BeginFrame(wasPaused ? 0.0f : unscaledDt);
    if (routeTouches) routeTouches();
    _world->RunUpdate();
    _invoker.RunDue(_time.time);
    _http->Step();  // before the routines, so a request done now resumes its waiter this frame
    if (!_tasks.empty()) PollBackgroundTasks();
    _fileWriter->Poll();  // a failed write is told on the frame after it
    _routines.RunFramePhase();
    _world->RunLateUpdate();
    const uint64_t loads = _scenes.loads();
    _scenes.ProcessPending();
    _assets->ProcessPending();  // release requests of earlier frames
    if (draw) draw();
    _world->RunGUI();
    _routines.RunEndOfFramePhase();
    _world->ProcessDestroyQueue();
    // A scene change (a new game) frees the whole last scene at once.
    if (_scenes.loads() != loads) ReturnFreedMemory();
}

double Engine::IdleSeconds() const {
    if (_quitRequested || _scenes.loading() || _assets->hasPending() || _http->activeCount() > 0 ||
        !_tasks.empty())
        return 0.0;
    double idle = _time.wakeIn;
    // Delayed calls are due in scaled time: one due at 10 with the time at 9 and a scale of 0.5 is
    // 2 real seconds away. At scale 0 that time stands still, so they are left out and nothing is
    // divided by 0. An overdue call gives 0.
    if (_time.timeScale > 0.0f)
        idle = std::min(idle, std::max(0.0, (_invoker.NextDue() - _time.time) / _time.timeScale));
    idle = std::min(idle, _routines.IdleSeconds(_time.time, _time.unscaledTime, _time.timeScale));
    return idle;
}

void Engine::PollBackgroundTasks() {
    std::erase_if(_tasks, [](const std::shared_ptr<BackgroundTask>& t) { return t->Poll(); });
}

// Waits on one source only: HTTP when a request is active, otherwise the first task in the list.
void Engine::AwaitPendingWork(float seconds) {
    if (_http->activeCount() > 0)
        _http->AwaitActivity(seconds);
    else if (!_tasks.empty())
        _tasks.front()->WaitFor(seconds);
}

void Engine::SetPaused(bool paused) {
    if (paused == _paused) return;
    // Changed before the broadcast, so receivers that ask paused() see the new state.
    _paused = paused;
    _world->BroadcastPause(paused);
}

std::chrono::system_clock::time_point Engine::ClockNow() const {
    if (!_config.headless) return std::chrono::system_clock::now();
    // Follows the frames, not real time: 60 frames of 0.5 seconds put the clock 30 seconds after
    // _clockStart.
    const std::chrono::duration<double> simulated(_time.unscaledTime);
    return _clockStart + std::chrono::duration_cast<std::chrono::system_clock::duration>(simulated);
}

void Engine::Shutdown() {
    if (_shutDown) return;
    _shutDown = true;
    _prefs->SetTroubleListener(nullptr);
    _fileWriter->SetTroubleListener(nullptr);
    _world->BroadcastQuit();
    _world->DestroyAll();
    _services.Close();
    _routines.Clear();
    _invoker.Clear();
    _prefs->Save();
    _fileWriter->WaitAll();
}
