// Where the platform services reach the game and the framework's interface:
// sound pause, the loading popup, the advertisement switch, instant messages,
// message boxes and the table manager. The game layer fills these once at
// start-up; an unset hook does nothing. A documented process-wide singleton,
// used on the main thread; tests fill it and Reset it.
#pragma once

#include <functional>
#include <string>
#include <vector>

// A one-button message box: the kind ("MsgBox_One", "MsgBox_One_Big"), the
// common text shown, the texts its buttons are relabelled with, and the
// answer. The box's owner closes it after calling `onAnswer`.
struct MessageBoxRequest {
    std::string kind;
    int textId = 0;
    std::vector<int> buttonTextIds;
    std::function<void()> onAnswer;
};

class ServiceHooks {
  public:
    static ServiceHooks& Get();
    // Empties every hook.
    static void Reset();

    std::function<void()> pauseSound;            // SoundManager.PauseSound
    std::function<void()> resumeSound;           // SoundManager.ResumeSound
    std::function<void(bool show)> showLoading;  // Global.ShowLoading
    std::function<void()> setNoAds;              // Global.SetNoAds
    // An instant message centred on screen for `seconds`.
    std::function<void(const std::string& text, float seconds)> showInstantMessage;
    std::function<void(const MessageBoxRequest& request)> showMessageBox;
    std::function<void()> ensureTableManager;  // makes sure the table manager exists

    // Call the hook when it is set.
    static void PauseSound();
    static void ResumeSound();
    static void ShowLoading(bool show);
    static void SetNoAds();
    static void ShowInstantMessage(const std::string& text, float seconds);
    static void ShowMessageBox(const MessageBoxRequest& request);
    static void EnsureTableManager();
};
