// A headless engine with the desktop platform set, empty deployment settings
// and a fresh data folder; the registry is reset afterwards.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/Settings.h"
#include "platform/Platform.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApp.h"

class PlatformFixture : public ::testing::Test {
  protected:
    PlatformFixture() {
        Platform::UseDesktop();
        Settings::Reset();
    }
    ~PlatformFixture() override {
        app.engine().Shutdown();
        Settings::Reset();
        Platform::UseDesktop();
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    TestApp app;
    LogCapture log;
};
