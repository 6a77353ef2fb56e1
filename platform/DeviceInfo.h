// Device model and operating-system strings.
#pragma once

#include <string>

class DeviceInfo {
  public:
    virtual ~DeviceInfo() = default;
    virtual std::string DeviceModel() const = 0;
    virtual std::string OperatingSystem() const = 0;
};
