#include "game/Global.h"

#include <charconv>
#include <chrono>

#include "data/TableManager.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "framework/InstanceMsg.h"
#include "framework/MsgBox.h"
#include "framework/PopupLoading.h"
#include "framework/PopupManager.h"
#include "framework/SoundManager.h"
#include "framework/base/Option.h"
#include "game/HouseAdView.h"
#include "game/PopupPause.h"
#include "game/StoreConfirm.h"
#include "services/AdsIntegration.h"
#include "services/ServiceHooks.h"

Global& Global::Instance() {
    static Global instance;
    return instance;
}

const char* Global::Name(OPTION option) {
    switch (option) {
        case OPTION::Sound:
            return "Sound";
        case OPTION::HighScore:
            return "HighScore";
    }
    return "";
}

void Global::InstallServiceHooks() {
    ServiceHooks& hooks = ServiceHooks::Get();
    hooks.showLoading = [](bool show) { Global::ShowLoading(show); };
    hooks.setNoAds = [] { Global::Instance().SetNoAds(); };
    hooks.pauseSound = [] {
        if (SoundManager* sound = SoundManager::Instance()) sound->PauseSound();
    };
    hooks.resumeSound = [] {
        if (SoundManager* sound = SoundManager::Instance()) sound->ResumeSound();
    };
    hooks.showInstantMessage = [](const std::string& text, float seconds) {
        if (InstanceMsg* messages = InstanceMsg::Instance())
            messages->AddMsg(text, InstanceMsg::Position::Center, seconds);
    };
    hooks.showMessageBox = [](const MessageBoxRequest& request) {
        MsgBox* boxes = MsgBox::Instance();
        if (!boxes) return;
        const auto type = request.kind == "MsgBox_One_Big" ? MsgBox::MSGBOXTYPE::MsgBox_One_Big
                                                           : MsgBox::MSGBOXTYPE::MsgBox_One;
        auto answer = request.onAnswer;
        GameObject* box = boxes->Show(type, request.textId, [answer](GameObject* shown, GameObject*) {
            if (answer) answer();
            if (MsgBox* owner = MsgBox::Find()) owner->Close(shown);
        });
        if (box && !request.buttonTextIds.empty()) boxes->ChangeLabelYes(box, request.buttonTextIds.front());
    };
    hooks.ensureTableManager = [] { TableManager::Instance(); };
    StoreConfirm::Install();
}

int Global::StoredHighScore() const {
    const std::string text = GetOption(OPTION::HighScore, "0");
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) {
        Debug::LogWarning("stored high score is not a decimal integer: \"" + text + "\"");
        return 0;
    }
    return value;
}

void Global::Init() {
    InstallServiceHooks();
    HouseAdView::Install();
    _isStartedGame = false;
    _gamePause = false;
    _screenSleepAllowed = false;
    if (!Engine::HasCurrent()) return;
    Engine& engine = Engine::Current();
    engine.random().InitState(static_cast<uint32_t>(Clock::NowMilliseconds()));
    engine.SetTargetFrameRate(60);
    engine.input().multiTouchEnabled = false;
}

std::string Global::GetOption(OPTION option, const std::string& defaultOption) const {
    return Option::GetOption(std::string_view(Name(option)), defaultOption);
}

void Global::SetOption(OPTION option, const std::string& value) {
    if (option == OPTION::HighScore) Prefs::MarkGrowOnly(Option::Key(std::string_view(Name(option))));
    Option::SetOption(std::string_view(Name(option)), value);
}

bool Global::IsAds() const {
    return PopupPause::IsMenuOn(PopupPause::eMenu::ad);
}

void Global::SetNoAds() {
    if (AdsIntegration* ads = AdsIntegration::Instance()) ads->HideBanner();
    PopupPause::SetMenuOn(PopupPause::eMenu::ad, false);
}

void Global::SetAds() {
    if (AdsIntegration* ads = AdsIntegration::Instance())
        if (ads->IsReady(AdsIntegration::AdsType::BANNER)) ads->ShowBanner();
    PopupPause::SetMenuOn(PopupPause::eMenu::ad, true);
}

void Global::ShowLoading(bool isShow) {
    if (isShow) {
        if (IsLoading()) return;
        PopupManager* manager = PopupManager::Instance();
        if (!manager) return;
        PopupLoading* loading = manager->Show<PopupLoading>(PopupManager::PopupAnimation::None, true);
        if (loading) loading->InitPopup();
        _popupLoading = Handle<PopupLoading>(loading);
        return;
    }
    PopupLoading* loading = _popupLoading.Get();
    _popupLoading.Reset();
    if (!loading) return;
    if (PopupManager* manager = PopupManager::Find())
        manager->Close(loading->gameObject(), PopupManager::PopupAnimation::None);
}

// A loading popup that went with its scene no longer counts.
bool Global::IsLoading() {
    return static_cast<bool>(_popupLoading);
}
