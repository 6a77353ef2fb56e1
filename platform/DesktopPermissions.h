// Desktop permissions: every permission is granted, except those listed in
// the settings "permissions.denied" (refused for good) and
// "permissions.ask" (refused, may be asked again), comma-separated platform
// names.
#pragma once

#include "platform/Permissions.h"

class DesktopPermissions : public Permissions {
  public:
    bool IsGranted(const std::string& permission) const override;
    RequestResult Request(const std::string& permission) override;
    void OpenAppSettings() override;
};
