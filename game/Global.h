// Run-time flags shared by the game scene, the board and the popups, the
// stored high score and the advertisement switch. A plain object, made on
// first use and never destroyed (a documented process-wide singleton).
#pragma once

#include <optional>
#include <string>

#include "engine/Object.h"
#include "game/DailyGame.h"

class PopupLoading;

class Global {
  public:
    enum class OPTION : int { Sound = 0, HighScore = 1 };

    static Global& Instance();
    static const char* Name(OPTION option);

    // Lets the purchase reach the loading popup and the advertisement switch.
    static void InstallServiceHooks();

    // Each game scene start: the service hooks, flags cleared, the random generator seeded from
    // the tick count (a forced seed wins), target frame rate 60, the screen
    // kept awake, multi-touch off.
    void Init();

    // The preference string under "Option_" + the option's name, or the default.
    std::string GetOption(OPTION option, const std::string& defaultOption) const;
    // The stored high score; a value that is no decimal integer reads as 0 (logged).
    int StoredHighScore() const;
    // Writes that preference string and flushes the store at once.
    void SetOption(OPTION option, const std::string& value);

    // The advertisement switch (PopupPause::eMenu::ad).
    bool IsAds() const;
    // After the purchase: the banner goes and the switch turns off for good.
    void SetNoAds();
    // The switch back on, with the banner when one is ready.
    void SetAds();

    // The loading popup shown while a purchase runs; opening it twice or
    // closing it when none is up does nothing.
    static void ShowLoading(bool isShow);
    static bool IsLoading();

    // The board of the current game has been built.
    bool _isStartedGame = false;
    // The pause popup is open: blocks ignore taps and the idle hint waits.
    bool _gamePause = false;
    // Whether the screen may dim; Init keeps it awake while the game runs.
    bool _screenSleepAllowed = true;
    // The deal the next game scene plays as the daily challenge (armed by the
    // "Daily" button, taken by the game that starts on it).
    std::optional<DailyGame::Deal> _nextDaily;

    static inline Handle<PopupLoading> _popupLoading;

  private:
    Global() = default;
};
