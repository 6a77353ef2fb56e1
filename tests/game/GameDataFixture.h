// An engine over a data folder that outlives it, so a test can "restart the
// application" (a new engine on the same folder, the class-level data
// forgotten) and see what survived. Platform services are fakes.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/AppServices.h"
#include "engine/Engine.h"
#include "engine/Settings.h"
#include "game/Global.h"
#include "game/PopupPause.h"
#include "platform/FakePlatform.h"
#include "platform/Platform.h"
#include "services/ServiceHooks.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApp.h"

class GameDataFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    GameDataFixture() : fakes(&Platform::UseFakes()) {
        Settings::Reset();
        ServiceHooks::Reset();
        PopupPause::ResetClassData();
        Global::Instance()._gamePause = false;
        Global::Instance()._isStartedGame = false;
        StartEngine();
    }
    ~GameDataFixture() override {
        StopEngine();
        PopupPause::ResetClassData();
        ServiceHooks::Reset();
        Settings::Reset();
        Platform::UseDesktop();
    }

    void StartEngine() {
        EngineConfig config;
        config.dataDir = dir.path();
        config.assetsDir = std::string(SourceDir()) + "/assets";
        config.seed = 7;
        config.logToFile = false;
        engine = std::make_unique<Engine>(config);
        services = std::make_unique<AppServices>(*engine);
    }
    void StopEngine() {
        if (!engine) return;
        engine->Shutdown();
        engine.reset();
    }
    // A new process on the same data folder.
    void Restart() {
        StopEngine();
        PopupPause::ResetClassData();
        StartEngine();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Step(kFrame);
    }

    TempFolder dir;
    FakePlatform* fakes;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<AppServices> services;
};
