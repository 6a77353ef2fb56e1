// The player's stored state: the four user switches (sound, vibration,
// notifications, advertisements), games started, counted application resumes,
// the stock of each of the four items and the high score.
//
// Everything but the high score is read from the option store once (the first
// call that needs it) and kept in memory; the counters and the stock are
// written at once, the switches by SaveSwitches. The high score is read and
// written through the option store at each call. The preference keys (the
// option store puts "Option_" before each option name):
//
//   switches     Option_Option_Sound, _Option_Vibrate,     int, on when 1, default 1
//                _Option_Notice, _Option_Ads
//   counters     Option_GameCount, Option_ResumeCount      int, default 0
//   item stock   Option_itemCount_ + the item's name       int, default -1 (never written: full)
//   high score   Option_HighScore                          text of a decimal integer, default "0"
#pragma once

#include <array>
#include <string>

class PlayerProfile {
  public:
    enum class eMenu : int { sound = 0, wave = 1, noti = 2, ad = 3, max = 4 };
    enum class eItem : int { Refresh = 0, MakeBigBlock = 1, BreakLock = 2, HeartPlus = 3, max = 4 };
    static constexpr int kMenuCount = static_cast<int>(eMenu::max);
    static constexpr int kItemCount = static_cast<int>(eItem::max);
    static constexpr const char* kHighScoreName = "HighScore";

    // "sound", "wave", "noti", "ad".
    static const char* Name(eMenu menu);
    // "Refresh", "MakeBigBlock", "BreakLock", "HeartPlus".
    static const char* Name(eItem item);
    // Short name of a switch ("Sound", "Vibrate", "Notice", "Ads"); its option is Option_ + this.
    static const char* OptionName(eMenu menu);
    // "itemCount_" + the item's name.
    static std::string ItemKey(eItem item);

    // Reads the switches, the counters and the stock unless they were read already.
    void EnsureLoaded();
    // Reads them again at the next call (a new data folder).
    void MarkStale() { _loaded = false; }
    // Forgets the in-memory copy, as a new process would.
    void Forget();
    bool loaded() const { return _loaded; }

    // Writes the four switches as 1 or 0.
    void SaveSwitches();
    bool IsOn(eMenu menu);
    // In memory only (written by SaveSwitches).
    void SetOn(eMenu menu, bool isOn);
    void Flip(eMenu menu);

    int GameCount();
    // Saturating; written at once, as a value that only grows.
    void AddGameCount(int count);
    int ResumeCount();
    void AddResumeCount(int count);

    // The stored stock, or `limit` while the item was never used or given.
    int ItemCount(eItem item, int limit);
    // The stock as stored: -1 while never written.
    int StoredItemCount(eItem item);
    // Stock += count, clamped to 0 ... limit (a never-written stock starts at limit); written at once.
    void AddItemCount(eItem item, int limit, int count);

    // The stored high score as text, or `fallback` when none is stored.
    std::string HighScoreText(const std::string& fallback) const;
    // The stored high score; a value that is no decimal integer reads as 0 (logged).
    int HighScore() const;
    // Writes the high score text and flushes at once; the stored value only grows.
    void SetHighScoreText(const std::string& value);

  private:
    static int Index(eMenu menu) { return static_cast<int>(menu); }
    static int Index(eItem item) { return static_cast<int>(item); }
    static bool InRange(int i, int n) { return i >= 0 && i < n; }

    bool _loaded = false;
    std::array<bool, kMenuCount> _isOn{true, true, true, true};
    int _gameCount = 0;
    int _resumeCount = 0;
    std::array<int, kItemCount> _itemCount{-1, -1, -1, -1};
};
