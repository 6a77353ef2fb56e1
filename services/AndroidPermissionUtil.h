// Walks the player through the runtime permissions the game declares
// (storage and camera): explains, requests each, detects a permanent refusal
// and sends the player to the system settings, and calls back once the
// necessary permissions are granted. Each step runs 0.1 s after it is
// scheduled; the message boxes go through ServiceHooks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

class AndroidPermissionUtil : public Component {
    QD_COMPONENT(AndroidPermissionUtil)
  public:
    enum class Permission : int { WRITE_EXTERNAL_STORAGE = 0, CAMERA = 1, Max = 2 };

    // Common texts of the boxes.
    static constexpr int kTextExplain = 100023;
    static constexpr int kTextRefused = 100029;
    static constexpr int kTextButtonFirst = 100012;
    static constexpr int kTextButtonSecond = 100011;

    std::function<void()> _perMissionDelegate;
    std::vector<Permission> _necessaryPermission;
    Permission _curPermission = Permission::WRITE_EXTERNAL_STORAGE;
    int _permissionCount = 0;
    bool _isPermissionSetting = false;

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    void InitPermission(std::function<void()> perMissionDelegate);
    void CheckPermission();
    void SuccessPermission();
    void RequestPermission();
    bool CheckNecessaryPerMission() const;
    bool CheckNecessaryPerMissionDenied() const;
    static std::string Name(Permission p);
    static std::string ConvertPerMissionString(Permission p);
    static std::string ConvertPerMissionDeniedString(Permission p);

    // Answers of the message boxes (their owner closes the box).
    void callbackRequestPermission();
    void callbackRequestPermissionAgain();
    void callbackRequestPermissionDenied();

  private:
    bool IsNecessary(Permission p) const;
    void ShowBox(const char* kind, int textId, void (AndroidPermissionUtil::*answer)());
};
