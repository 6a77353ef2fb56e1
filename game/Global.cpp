/*
 * Holds the state that outlives a game scene: Init() resets the three run-time flags but leaves
 * the profile, the switch watchers and _nextDaily alone. The high score option goes to the profile
 * and other options to the preference store. SetSwitch() is the path for switch changes, which
 * SetNoAds() and SetAds() take after dealing with the banner.
 */
#include "game/Global.h"

#include <utility>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "framework/PopupLoading.h"
#include "framework/PopupManager.h"
#include "framework/base/Option.h"
#include "services/AdsIntegration.h"

Global& Global::Instance() {
    static Global instance;
    return instance;
}

const char* Global::Name(OPTION option) {
    switch (option) {
        case OPTION::Sound:
            return "Sound";
        case OPTION::HighScore:
            return PlayerProfile::kHighScoreName;
    }
    return "";
}

int Global::StoredHighScore() const {
    return _profile.HighScore();
}

void Global::Init() {
    _isStartedGame = false;
    _gamePause = false;
    _screenSleepAllowed = false;
    // The flags above are reset even without an engine; only the engine's own settings are left
    // out.
    if (!Engine::HasCurrent()) return;
    Engine& engine = Engine::Current();
    engine.random().InitState(static_cast<uint32_t>(Clock::NowMilliseconds()));
    engine.SetTargetFrameRate(60);
    engine.input().multiTouchEnabled = false;
}

std::string Global::GetOption(OPTION option, const std::string& defaultOption) const {
    if (option == OPTION::HighScore) return _profile.HighScoreText(defaultOption);
    return Option::GetOption(std::string_view(Name(option)), defaultOption);
}

void Global::SetOption(OPTION option, const std::string& value) {
    if (option == OPTION::HighScore) {
        _profile.SetHighScoreText(value);
        return;
    }
    Option::SetOption(std::string_view(Name(option)), value);
}

void Global::SetSwitch(PlayerProfile::eMenu menu, bool isOn) {
    // An out-of-range value stops here, before the profile, the watchers or the store are touched.
    if (static_cast<int>(menu) < 0 || static_cast<int>(menu) >= PlayerProfile::kMenuCount) return;
    // The profile changes first, so a view that reads it back sees the new state. Views that
    // answer false are removed in the same pass; a view must not call WatchSwitches() from inside
    // it, as that would grow the list being walked.
    _profile.SetOn(menu, isOn);
    // Open popups show the change at once (the purchase may end while one is up).
    std::erase_if(_switchViews, [&](const SwitchView& view) { return !view(menu, isOn); });
    _profile.SaveSwitches();
}

void Global::WatchSwitches(SwitchView view) {
    // An empty function is refused because SetSwitch() would throw when calling it.
    if (view) _switchViews.push_back(std::move(view));
}

bool Global::IsAds() {
    return _profile.IsOn(PlayerProfile::eMenu::ad);
}

void Global::SetNoAds() {
    if (AdsIntegration* ads = AdsIntegration::Instance()) ads->HideBanner();
    SetSwitch(PlayerProfile::eMenu::ad, false);
}

void Global::SetAds() {
    if (AdsIntegration* ads = AdsIntegration::Instance())
        if (ads->IsReady(AdsIntegration::AdsType::BANNER)) ads->ShowBanner();
    SetSwitch(PlayerProfile::eMenu::ad, true);
}

void Global::ShowLoading(bool isShow) {
    if (isShow) {
        // A second popup would overwrite the handle, and the first could then no longer be closed
        // from here.
        if (IsLoading()) return;
        PopupManager* manager = PopupManager::Instance();
        if (!manager) return;
        PopupLoading* loading = manager->Show<PopupLoading>(PopupManager::PopupAnimation::None, true);
        if (loading) loading->InitPopup();
        _popupLoading = Handle<PopupLoading>(loading);
        return;
    }
    PopupLoading* loading = _popupLoading.Get();
    // Cleared before closing, so IsLoading() is already false while the popup closes.
    _popupLoading.Reset();
    if (!loading) return;
    if (PopupManager* manager = PopupManager::Find())
        manager->Close(loading->gameObject(), PopupManager::PopupAnimation::None);
}

// A loading popup that went with its scene no longer counts.
bool Global::IsLoading() {
    return static_cast<bool>(_popupLoading);
}
