// A headless engine over a resource tree made in a temporary folder, for tests
// of asset lookups, templates and scene files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "tests/support/HarnessServices.h"
#include "tests/support/TempFolder.h"
#if __has_include("app/AppServices.h")
#include "app/AppServices.h"
#define QD_HARNESS_SERVICES 1
#endif

class AssetTreeApp {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit AssetTreeApp(HarnessServices services = HarnessServices::Built) {
        EngineConfig config;
        config.dataDir = _data.path();
        config.assetsDir = _assets.path();
        config.seed = 1;
        config.logToFile = false;
        _engine = std::make_unique<Engine>(config);
        if (services == HarnessServices::Built) BuildServices();
    }

    Engine& engine() { return *_engine; }
    const std::string& assetsDir() const { return _assets.path(); }
    const std::string& dataDir() const { return _data.path(); }

    // Builds the program's services now (once), as the program does (app/AppServices).
    void BuildServices() {
#ifdef QD_HARNESS_SERVICES
        if (!_services) _services = std::make_unique<AppServices>(*_engine);
#endif
    }

    // Writes a file of the resource tree ("InGame/Fx/Prefab_X.prefab.xml").
    void Write(const std::string& relPath, const std::string& content) const {
        std::filesystem::path p = std::filesystem::path(_assets.path()) / relPath;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) _engine->Step(kFrame);
    }

  private:
    TempFolder _data;
    TempFolder _assets;
    std::unique_ptr<Engine> _engine;  // goes before the folders
#ifdef QD_HARNESS_SERVICES
    std::unique_ptr<AppServices> _services;
#endif
};
