// The class-level part of the pause popup: the four user switches (sound,
// vibration, notifications, advertisements) and the persistent counters
// (games started, counted resumes, item stock). Every caller reads them
// through these operations, whether or not the popup is open; each first
// reads the preferences once per process.
#pragma once

class PopupPause {
public:
    enum class eMenu : int { sound = 0, wave = 1, noti = 2, ad = 3, max = 4 };
    enum class eItem : int { Refresh = 0, MakeBigBlock = 1, BreakLock = 2, HeartPlus = 3, max = 4 };
    static constexpr int kMenuCount = static_cast<int>(eMenu::max);
    static constexpr int kItemCount = static_cast<int>(eItem::max);

    static const char* Name(eItem item);
    // Option name of a switch ("Sound", "Vibrate", "Notice", "Ads").
    static const char* OptionName(eMenu menu);

    static void LoadOption();
    // Reads the preferences again at the next call (a new data folder, tests).
    static void ReloadOption() { isLoad = false; }
    static void SaveOption();
    static bool IsMenuOn(eMenu menu);
    static void SetMenuOn(eMenu menu, bool isOn);
    static int GameCount();
    static void AddGameCount(int count);
    static int ResumeCount();
    static void AddResumeCount(int count);
    // The stored stock, or `limit` while the item was never used or given.
    static int ItemCount(eItem item, int limit);
    static void AddItemCount(eItem item, int limit, int count);

    static inline bool isLoad = false;
    static inline bool isMenuOn[kMenuCount] = {true, true, true, true};
    static inline int gameCount = 0;
    static inline int resumeCount = 0;
    static inline int itemCount[kItemCount] = {-1, -1, -1, -1};
};
