// The game's session: the run-time flags shared by the game scene, the board
// and the popups, the player's stored state (game/PlayerProfile.h) and the
// advertisement switch. One object for the whole process, made on first use
// and never destroyed (a documented process-wide singleton): it outlives each
// game scene, which clears its flags at every start (Init).
//
// It includes nothing of the game's screens: the loading popup of a purchase
// goes through the popup manager, and a popup that shows a switch asks to be
// told of its changes (WatchSwitches).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "game/DailyGame.h"
#include "game/PlayerProfile.h"

class PopupLoading;

class Global {
  public:
    enum class OPTION : int { Sound = 0, HighScore = 1 };

    static Global& Instance();
    static const char* Name(OPTION option);

    // Each game scene start: flags cleared, the random generator seeded from
    // the tick count (a forced seed wins), target frame rate 60, the screen
    // kept awake, multi-touch off.
    void Init();

    // The player's stored switches, counters, item stock and high score.
    PlayerProfile& profile() { return _profile; }

    // The preference string under "Option_" + the option's name, or the default.
    std::string GetOption(OPTION option, const std::string& defaultOption) const;
    // The stored high score; a value that is no decimal integer reads as 0 (logged).
    int StoredHighScore() const;
    // Writes that preference string and flushes the store at once.
    void SetOption(OPTION option, const std::string& value);

    // Stores a switch, shows it on the popups watching the switches, then saves the switches.
    void SetSwitch(PlayerProfile::eMenu menu, bool isOn);
    // Shows a switch's new state; answers false once what it showed on is gone.
    using SwitchView = std::function<bool(PlayerProfile::eMenu, bool)>;
    // Called at each SetSwitch until it answers false.
    void WatchSwitches(SwitchView view);

    // The advertisement switch (PlayerProfile::eMenu::ad).
    bool IsAds();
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

    PlayerProfile _profile;
    std::vector<SwitchView> _switchViews;
};
