// Desktop device facts from the engine's SystemInfo.
#pragma once

#include "engine/Application.h"
#include "platform/DeviceInfo.h"

class DesktopDeviceInfo : public DeviceInfo {
  public:
    std::string DeviceModel() const override { return SystemInfo::deviceModel(); }
    std::string OperatingSystem() const override { return SystemInfo::operatingSystem(); }
};
