// A small list of configuration entries that are valid in a time window of
// the game's local time (UTC + 9 hours). Nothing fills the list in this game;
// a title that receives entries from its server appends them to `_list`.
//
// `_list` is a documented process-wide list, as the configuration it holds is.
#pragma once

#include <chrono>
#include <string>
#include <vector>

class DBGameConfig {
  public:
    // Milliseconds on the game's local clock.
    using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;

    enum class eType : int { NONE = 0, KEY_VALUE = 1, SERVER_CONFIG = 2, CHEAT_PERMISSION = 3, SIZE = 4 };

    class Data {
      public:
        bool _isActive = false;
        LocalTime _startTime{};
        LocalTime _endTime{};
        eType _type = eType::NONE;
        std::string _key;
        std::string _rawValue;

        // The raw value while the entry is active and `now` lies in
        // [_startTime, _endTime]; "" otherwise.
        std::string _strValue() const { return _strValue(CurrentTimeLocal()); }
        std::string _strValue(LocalTime now) const;
        // The text value as a 32-bit integer; 0 when it is empty or no integer.
        int _value() const { return _value(CurrentTimeLocal()); }
        int _value(LocalTime now) const;
    };

    static inline std::vector<Data> _list;

    // The current UTC time plus 9 hours.
    static LocalTime CurrentTimeLocal();

    // The first entry of that type, and of that key unless the key is empty; null if none.
    static const Data* Get(eType type, const std::string& key);
    static std::string GetStr(eType type);
    static std::string GetStr(const std::string& key);
    static int GetInt(eType type);
    static int GetInt(const std::string& key);
};
