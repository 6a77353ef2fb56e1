// Scenario-script lines the whole-game program tests share: a plan of taps
// over the board, the start gate passed, and a look at a dump's popups.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace program_test {

constexpr int kMaxTaps = 160;

// The i-th tap of a plan that walks the cells `stride` apart (37 is prime to
// 64, so it meets small and big blocks alike), each followed by a settle.
inline std::string Tap(int i, int stride = 37) {
    const int cell = i * stride % 64;
    return "tap " + std::to_string(cell % 8) + " " + std::to_string(cell / 8) + "\nuntil-settled 5\n";
}

inline bool HasPopup(const nlohmann::json& dump, const std::string& name) {
    for (const auto& p : dump["popups"])
        if (p == name) return true;
    return false;
}

// The tutorial pages other than the basic one marked as seen.
constexpr const char* kOtherPagesSeen =
    "pref Option_Prefab_Tutorial_Balloon int 1\n"
    "pref Option_Prefab_Tutorial_Heart int 1\n"
    "pref Option_Prefab_Tutorial_Lock int 1\n";

// The terms accepted, both basic tutorial steps closed, the first board settled.
constexpr const char* kStartGate =
    "wait 0.5\n"
    "press Agree1/cb\n"
    "press Agree2/cb\n"
    "wait 0.5\n"
    "press Close\n"
    "press Close\n"
    "until-settled 20\n";

}  // namespace program_test
