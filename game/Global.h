// Run-time flags shared by the game scene, the board and the popups, and the
// stored high score. A plain object, made on first use and never destroyed.
#pragma once

#include <string>

class Global {
public:
    enum class OPTION : int { Sound = 0, HighScore = 1 };

    static Global& Instance();
    static const char* Name(OPTION option);

    // Each game scene start: flags cleared, the random generator seeded from the
    // tick count (a forced seed wins), target frame rate 60.
    void Init();

    // The preference string under "Option_" + the option's name, or the default.
    std::string GetOption(OPTION option, const std::string& defaultOption) const;
    void SetOption(OPTION option, const std::string& value);

    bool _isStartedGame = false;
    bool _gamePause = false;
};
