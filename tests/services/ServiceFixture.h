// A headless engine with every platform service replaced by its fake, empty
// deployment settings and empty service hooks; all restored afterwards. The
// program's services are built after the fakes are in, as a program built on
// those platform services would build them.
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
        app.BuildServices();
    }
    ~ServiceFixture() override {
        app.engine().Shutdown();
        ServiceHooks::Reset();
        Settings::Reset();
        Platform::UseDesktop();
    }

    TestApp app{12345, HarnessServices::NotBuilt};
    FakePlatform& fakes;
    LogCapture log;
};
