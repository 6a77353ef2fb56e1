// The runtime-permission interface: check, request, and the application's
// system settings page. Permissions are named by their platform names
// ("android.permission.CAMERA").
#pragma once

#include <string>

class Permissions {
  public:
    enum class RequestResult : int { DeniedForever = 0, Granted = 1, MayAskAgain = 2 };

    virtual ~Permissions() = default;
    virtual bool IsGranted(const std::string& permission) const = 0;
    virtual RequestResult Request(const std::string& permission) = 0;
    virtual void OpenAppSettings() = 0;

    static const char* Name(RequestResult result);
};
