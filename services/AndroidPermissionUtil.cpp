/*
 * Runs the permission talk as a chain of delayed steps. InitPermission leads to CheckPermission,
 * which either goes straight to SuccessPermission or explains first and then starts
 * RequestPermission. That step schedules itself once for each enum value, with _permissionCount as
 * its cursor, and ends in SuccessPermission. There the delegate is called, or a refusal box leads
 * into another round or to the system settings.
 */
#include "services/AndroidPermissionUtil.h"

#include <algorithm>

#include "framework/base/Log.h"
#include "framework/base/Option.h"
#include "platform/Permissions.h"
#include "platform/Platform.h"
#include "services/ServiceHooks.h"

// Only storage is necessary. The camera is requested too, but refusing it does not hold the player
// back.
void AndroidPermissionUtil::Awake() {
    _necessaryPermission.push_back(Permission::WRITE_EXTERNAL_STORAGE);
}

// The text becomes part of the system permission name and of a stored option key, so it must stay
// exactly as Android spells it.
std::string AndroidPermissionUtil::Name(Permission p) {
    switch (p) {
        case Permission::WRITE_EXTERNAL_STORAGE:
            return "WRITE_EXTERNAL_STORAGE";
        case Permission::CAMERA:
            return "CAMERA";
        case Permission::Max:
            return "Max";
    }
    return "";
}

std::string AndroidPermissionUtil::ConvertPerMissionString(Permission p) {
    return "android.permission." + Name(p);
}

// Option key for a permanent refusal, such as "NecessaryPerMissionDenied_WRITE_EXTERNAL_STORAGE".
// RequestPermission writes it and CheckNecessaryPerMissionDenied reads it, so a changed prefix
// would lose refusals already stored.
std::string AndroidPermissionUtil::ConvertPerMissionDeniedString(Permission p) {
    return "NecessaryPerMissionDenied_" + Name(p);
}

bool AndroidPermissionUtil::IsNecessary(Permission p) const {
    return std::find(_necessaryPermission.begin(), _necessaryPermission.end(), p) !=
           _necessaryPermission.end();
}

// An empty list counts as granted, so Awake must have filled it before this is asked.
bool AndroidPermissionUtil::CheckNecessaryPerMission() const {
    const Permissions& permissions = Platform::Permission();
    for (Permission p : _necessaryPermission)
        if (!permissions.IsGranted(ConvertPerMissionString(p))) return false;
    return true;
}

bool AndroidPermissionUtil::CheckNecessaryPerMissionDenied() const {
    for (Permission p : _necessaryPermission)
        if (Option::GetOption(ConvertPerMissionDeniedString(p), "FALSE") == "TRUE") return true;
    return false;
}

void AndroidPermissionUtil::ShowBox(const char* kind, int textId, void (AndroidPermissionUtil::*answer)()) {
    // The box may be answered after this component is gone; the handle then gives null and the
    // answer is dropped.
    Handle<AndroidPermissionUtil> self(this);
    MessageBoxRequest box;
    box.kind = kind;
    box.textId = textId;
    box.buttonTextIds = {kTextButtonFirst, kTextButtonSecond};
    box.onAnswer = [self, answer] {
        if (AndroidPermissionUtil* u = self.Get()) (u->*answer)();
    };
    ServiceHooks::ShowMessageBox(box);
}

void AndroidPermissionUtil::InitPermission(std::function<void()> perMissionDelegate) {
    _permissionCount = 0;
    _perMissionDelegate = std::move(perMissionDelegate);
    Invoke(&AndroidPermissionUtil::CheckPermission, 0.1f);
}

void AndroidPermissionUtil::CheckPermission() {
    // Granted permissions alone are not enough: the option shows that a full round was completed
    // once. A player who already granted storage is still taken through the round that asks for
    // the camera.
    if (CheckNecessaryPerMission() &&
        Option::GetOption(Option::OptionType::Android_Permission, "FALSE") != "FALSE") {
        Invoke(&AndroidPermissionUtil::SuccessPermission, 0.1f);
        return;
    }
    ShowBox("MsgBox_One_Big", kTextExplain, &AndroidPermissionUtil::callbackRequestPermission);
}

void AndroidPermissionUtil::callbackRequestPermission() {
    Invoke(&AndroidPermissionUtil::RequestPermission, 0.1f);
}

void AndroidPermissionUtil::RequestPermission() {
    // The counter walks the enum: 0 asks for storage, 1 for the camera, and 2 equals Max and
    // closes the round. New permissions must therefore stay consecutive and come before Max.
    if (_permissionCount >= static_cast<int>(Permission::Max)) {
        Option::SetOption(Option::OptionType::Android_Permission, "TRUE");
        Invoke(&AndroidPermissionUtil::SuccessPermission, 0.1f);
        return;
    }
    _curPermission = static_cast<Permission>(_permissionCount);
    Permissions& permissions = Platform::Permission();
    const std::string name = ConvertPerMissionString(_curPermission);
    if (!permissions.IsGranted(name)) {
        const Permissions::RequestResult result = permissions.Request(name);
        if (result == Permissions::RequestResult::DeniedForever && IsNecessary(_curPermission))
            Option::SetOption(ConvertPerMissionDeniedString(_curPermission), "TRUE");
        Log::Format("{0} is Result {1}", name, Permissions::Name(result));
    }
    // Advanced whatever the result was, so each permission is asked at most once a round and the
    // chain ends.
    _permissionCount += 1;
    Invoke(&AndroidPermissionUtil::RequestPermission, 0.1f);
}

void AndroidPermissionUtil::SuccessPermission() {
    if (CheckNecessaryPerMission()) {
        if (_perMissionDelegate) _perMissionDelegate();
        return;
    }
    // After a permanent refusal asking again would show no system dialog, so the answer opens the
    // settings instead of starting a new round.
    ShowBox("MsgBox_One", kTextRefused,
            CheckNecessaryPerMissionDenied() ? &AndroidPermissionUtil::callbackRequestPermissionDenied
                                             : &AndroidPermissionUtil::callbackRequestPermissionAgain);
}

void AndroidPermissionUtil::callbackRequestPermissionAgain() {
    _permissionCount = 0;
    Invoke(&AndroidPermissionUtil::CheckPermission, 0.1f);
}

void AndroidPermissionUtil::callbackRequestPermissionDenied() {
    // Set before the settings open, so that the resume that follows finds it.
    _isPermissionSetting = true;
    Platform::Permission().OpenAppSettings();
}

void AndroidPermissionUtil::OnApplicationPause(bool paused) {
    if (paused) return;
    // Coming back from the settings checks the permissions again. The flag is then cleared, so an
    // ordinary resume does not start the check.
    if (_isPermissionSetting) Invoke(&AndroidPermissionUtil::SuccessPermission, 0.1f);
    _isPermissionSetting = false;
}
