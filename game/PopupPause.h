// The pause popup, and the class-level front of the player's stored state.
//
// Class-level part (works whether or not the popup is open): the four user
// switches, the game and resume counters and the item stock, forwarded to the
// session's PlayerProfile (game/PlayerProfile.h), which reads them from the
// preferences once per process and keeps them in memory; the counters and the
// stock are written at once, the switches when the popup closes or resets the
// game, or at once through SetMenuOn.
//
// The popup: opened by the in-game "Pause" button; version label, the sound,
// vibration and notification switches, "Reset" (a new game, after an
// interstitial when advertisements are on), "Daily" (today's daily challenge,
// game/DailyRun.h), "HowToPlay" (the tutorial pages
// again, above this popup), "Help" (support mail), and the
// purchase that removes advertisements ("Ad") with its restore ("Restore").
#pragma once

#include <array>
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "framework/PopupBase.h"
#include "game/PlayerProfile.h"

class PopupPause : public PopupBase {
    QD_COMPONENT(PopupPause)
  public:
    using eMenu = PlayerProfile::eMenu;
    using eItem = PlayerProfile::eItem;
    static constexpr int kMenuCount = PlayerProfile::kMenuCount;
    static constexpr int kItemCount = PlayerProfile::kItemCount;

    static const char* Name(eMenu menu) { return PlayerProfile::Name(menu); }
    static const char* Name(eItem item) { return PlayerProfile::Name(item); }
    // Option name of a switch ("Sound", "Vibrate", "Notice", "Ads").
    static const char* OptionName(eMenu menu) { return PlayerProfile::OptionName(menu); }
    // "itemCount_" + the item's name (the option store adds "Option_").
    static std::string ItemKey(eItem item) { return PlayerProfile::ItemKey(item); }

    // --- class-level switches and counters (the session's profile) ---
    // Reads everything once per process.
    static void LoadOption();
    // Writes the four switches as 1 or 0.
    static void SaveOption();
    static bool IsMenuOn(eMenu menu);
    // Stores a switch and shows it on the open pause and result popups, then saves.
    static void SetMenuOn(eMenu menu, bool isOn);
    // Flips a switch in memory only (written by SaveOption).
    static void FlipMenu(eMenu menu);
    static int GameCount();
    static void AddGameCount(int count);
    static int ResumeCount();
    static void AddResumeCount(int count);
    // The stored stock, or `limit` while the item was never used or given.
    static int ItemCount(eItem item, int limit);
    // Stock += count, clamped to 0 ... limit (a never-written stock starts at limit).
    static void AddItemCount(eItem item, int limit, int count);
    // Reads the preferences again at the next call (a new data folder).
    static void ReloadOption();
    // Forgets the in-memory copy, as a new process would (tests, a new engine).
    static void ResetClassData();

    // --- the popup ---
    static constexpr float kResetDelay = 1.0f;
    // "sound_on", "wave_off", ...; the ad switch is "ads" or "ads_off".
    static std::string MenuSpriteName(eMenu menu, bool isOn);
    // Version label, switch buttons, switch states.
    void InitPopup();
    // Shows a switch's state on its button (normal sprite and sprite).
    void SetMenuOnoff(eMenu menu, bool isOn);
    void Message(GameObject* btn) override;
    static constexpr const char* kResetQuestion = "Start a new game?\nThe game in progress is lost.";
    // "Reset" asks first: a two-button box whose "Cancel" has the focus.
    void AskReset();
    // The answer "New game": an interstitial when one is ready, then OnReset.
    void Reset();
    // Saves the switches and starts a new game.
    void OnReset();

    std::array<Handle<GameObject>, kMenuCount> menus;
    bool isInvokeReset = false;
    bool isReset = false;
    Handle<GameObject> _resetQuestion;
    bool closeOnCancel = false;  // opened by a key only to ask about a new game
    bool _watchesSwitches = false;
};
