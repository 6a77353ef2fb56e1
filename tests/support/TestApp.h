// Headless harness: an engine with a temporary data folder and a fixed seed,
// stepped with a fixed frame time. In a test program that links the program's
// layers it builds the program's services as the program does (app/AppServices);
// the board's tests, which link the board and the layers below alone, get the
// engine without them.
#pragma once

#include <functional>
#include <memory>

#include "engine/Engine.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/HarnessServices.h"
#include "tests/support/TempFolder.h"
#if __has_include("app/AppServices.h")
#include "app/AppServices.h"
#define QD_HARNESS_SERVICES 1
#endif

class TestApp {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit TestApp(uint32_t seed = 12345, HarnessServices services = HarnessServices::Built) {
        EngineConfig config;
        config.dataDir = _dir.path();
        config.assetsDir = std::string(SourceDir()) + "/assets";
        config.seed = seed;
        _engine = std::make_unique<Engine>(config);
        if (services == HarnessServices::Built) BuildServices();
    }

    Engine& engine() { return *_engine; }
    const TempFolder& dataDir() const { return _dir; }

    // Builds the program's services now (once); nothing where they are not linked.
    void BuildServices() {
#ifdef QD_HARNESS_SERVICES
        if (!_services) _services = std::make_unique<AppServices>(*_engine);
#endif
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) _engine->Step(kFrame);
    }
    // Steps whole frames until `seconds` of frame time have passed.
    void RunSeconds(float seconds) {
        Step(static_cast<int>(seconds / kFrame + 0.5f));
    }
    // Steps until the predicate holds or `maxFrames` ran; true when it held.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 6000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

  private:
    TempFolder _dir;  // outlives the engine
    std::unique_ptr<Engine> _engine;
#ifdef QD_HARNESS_SERVICES
    std::unique_ptr<AppServices> _services;
#endif
};
