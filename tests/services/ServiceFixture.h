// A headless engine with every platform service replaced by its fake, empty
// deployment settings and empty service hooks; all restored afterwards.
#pragma once

#include <gtest/gtest.h>

#include "engine/Settings.h"
#include "platform/FakePlatform.h"
#include "platform/Platform.h"
#include "services/ServiceHooks.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestApp.h"

class ServiceFixture : public ::testing::Test {
  protected:
    ServiceFixture() : fakes(Platform::UseFakes()) {
        Settings::Reset();
        ServiceHooks::Reset();
    }
    ~ServiceFixture() override {
        app.engine().Shutdown();
        ServiceHooks::Reset();
        Settings::Reset();
        Platform::UseDesktop();
    }

    TestApp app;
    FakePlatform& fakes;
    LogCapture log;
};
