// Test stand-in of the device facts.
#pragma once

#include "platform/DeviceInfo.h"

// Answers device questions from two public strings, so a test changes the next answer by assigning
// to them.
class FakeDeviceInfo : public DeviceInfo {
  public:
    std::string model = "Test Phone";
    std::string os = "TestOS 1.0";
    std::string DeviceModel() const override { return model; }
    std::string OperatingSystem() const override { return os; }
};
