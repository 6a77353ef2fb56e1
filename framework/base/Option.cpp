/*
 * Maps options, the language and the tutorial counter to keys in the engine's preferences and
 * converts between stored and typed values. An enumeration value becomes its name through the
 * tables below, the name becomes a key with "Option_" or "Tutorial_" in front, and Prefs does the
 * storage. The setters write first and then call Prefs::Save, directly or through the overload
 * they forward to. Language and tutorial values are kept as text, so their getters parse what they
 * read and fall back to Unknown or 0 with a warning.
 */
#include "framework/base/Option.h"

#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>

#include "engine/Prefs.h"
#include "framework/base/Log.h"

namespace {

// Indexed by the enumeration's number, so the order must follow OptionType exactly. The names are
// also part of the stored keys: changing one leaves the value saved under the old name unread. A
// missing entry still compiles and leaves an empty name at the end.
constexpr std::array<std::string_view, Option::OptionTypeCount> kOptionTypeNames = {
    "BGMVolume",
    "SEVolume",
    "Original_Screen_Width",
    "Original_Screen_Height",
    "PushPubUpdate",
    "PushSearchWorldComplete",
    "PushFullReport",
    "LowQuality",
    "ScreenSleep",
    "FullScreen",
    "Language",
    "Android_Permission",
    "LoginID",
    "GameServiceID",
    "ServicesPolicy",
    "BattleBoost",
    "Boys",
    "Achievement_Filter_Gold",
    "Achievement_Filter_Silver",
    "Achievement_Filter_Bronze",
    "ExpeditionParty",
    "BeginnerMissionUserID",
    "BeginnerMission",
    "LastPlayFragmentMain",
    "LastPlayFragmentSub",
    "BattleTest_User",
    "BattleTest_Enemy",
    "Option_Sound",
    "Option_Vibrate",
    "Option_Notice",
    "GameCount",
    "Option_Ads",
    "ResumeCount",
};

// ParseLanguage turns an index in this table straight into a Language, so the order must match
// that enumeration too.
constexpr std::array<std::string_view, Option::LanguageCount> kLanguageNames = {
    "Korean", "English", "Chinese", "Japanese", "Unknown",
};

constexpr std::array<std::string_view, 2> kTutorialDataNames = {"ReportCount", "Size"};

constexpr std::array<std::string_view, Option::AdsDataCount> kAdsDataNames = {"countperday", "time",
                                                                              "zonenumber"};

template <size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int index) {
    // A number outside the table yields an empty view instead of a read past the end; Key(type) is
    // then just "Option_".
    return index >= 0 && index < static_cast<int>(N) ? names[index] : std::string_view();
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for negative values, which a plain char can hold
    // for bytes from 0x80 up.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view TrimSpace(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// A decimal integer with optional surrounding spaces and sign.
std::optional<int> ParseDecimal(std::string_view text) {
    text = TrimSpace(text);
    // std::from_chars accepts a leading "-" but no "+", so the plus is removed by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Three ways to fail: nothing left to parse, no number or one too large for int, and text
    // after the number. "12" passes, while "12abc" stops early and is refused.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string TutorialKey(Option::TutorialData data) {
    return "Tutorial_" + std::string(Option::Name(data));
}

}  // namespace

std::string_view Option::Name(OptionType type) {
    return NameAt(kOptionTypeNames, static_cast<int>(type));
}
std::string_view Option::Name(Language language) {
    return NameAt(kLanguageNames, static_cast<int>(language));
}
std::string_view Option::Name(TutorialData data) {
    return NameAt(kTutorialDataNames, static_cast<int>(data));
}
std::string_view Option::Name(AdsData data) {
    return NameAt(kAdsDataNames, static_cast<int>(data));
}

// Names are tried before numbers, so " japanese " and "3" both give Japanese, while "7" is a valid
// number but no member and gives nullopt.
std::optional<Option::Language> Option::ParseLanguage(std::string_view text) {
    text = TrimSpace(text);
    for (int i = 0; i < LanguageCount; ++i)
        if (EqualsIgnoreCase(text, kLanguageNames[i])) return static_cast<Language>(i);
    if (std::optional<int> number = ParseDecimal(text); number && *number >= 0 && *number < LanguageCount)
        return static_cast<Language>(*number);
    return std::nullopt;
}

namespace {
// The key of an option read by name, built on the stack: reads come from
// per-frame paths (the tutorial's checks of placed blocks), and the store
// looks keys up without a string of its own.
class ReadKey {
  public:
    // Names of up to 89 bytes fit behind the 7 of "Option_" in the 96-byte buffer; longer ones
    // take the allocating path. The view points into this same object, so a copy would still refer
    // to the original's buffer. Use it only as a temporary in the call that reads the store.
    explicit ReadKey(std::string_view name) {
        if (kPrefix.size() + name.size() > sizeof _buffer) {
            _long = Option::Key(name);
            _view = _long;
            return;
        }
        kPrefix.copy(_buffer, kPrefix.size());
        name.copy(_buffer + kPrefix.size(), name.size());
        _view = std::string_view(_buffer, kPrefix.size() + name.size());
    }
    operator std::string_view() const { return _view; }

  private:
    static constexpr std::string_view kPrefix = "Option_";
    char _buffer[96];
    std::string _long;
    std::string_view _view;
};
}  // namespace

std::string Option::Key(OptionType type) {
    return "Option_" + std::string(Name(type));
}
std::string Option::Key(std::string_view name) {
    return "Option_" + std::string(name);
}

std::string Option::GetOption(OptionType type, const std::string& defaultValue) {
    return Prefs::GetString(Key(type), defaultValue);
}

std::string Option::GetOption(std::string_view name, const std::string& defaultValue) {
    return Prefs::GetString(Key(name), defaultValue);
}

int Option::GetOption(OptionType type, int defaultValue) {
    return Prefs::GetInt(ReadKey(Name(type)), defaultValue);
}

int Option::GetOption(std::string_view name, int defaultValue) {
    return Prefs::GetInt(ReadKey(name), defaultValue);
}

short Option::GetOption(OptionType type, short defaultValue) {
    // Going through uint16_t keeps the value modulo 65536 before the sign is applied: a stored
    // 40000 comes back as -25536. A default that is already a short passes through unchanged.
    return static_cast<short>(static_cast<uint16_t>(Prefs::GetInt(ReadKey(Name(type)), defaultValue)));
}

short Option::GetOption(std::string_view name, short defaultValue) {
    return static_cast<short>(static_cast<uint16_t>(Prefs::GetInt(ReadKey(name), defaultValue)));
}

float Option::GetOption(OptionType type, float defaultValue) {
    return Prefs::GetFloat(ReadKey(Name(type)), defaultValue);
}

int Option::GetOptionAuctionGrade(OptionType type, int slot, int defaultValue) {
    // The slot number follows the name with no separator: BattleBoost with slot 2 reads
    // "Option_BattleBoost2". The setter must build the key the same way.
    return Prefs::GetInt(Key(type) + std::to_string(slot), defaultValue);
}

void Option::SetOption(OptionType type, const std::string& value) {
    Prefs::SetString(Key(type), value);
    Prefs::Save();
}

void Option::SetOption(std::string_view name, const std::string& value) {
    Prefs::SetString(Key(name), value);
    Prefs::Save();
}

void Option::SetOption(OptionType type, int value) {
    Prefs::SetInt(Key(type), value);
    Prefs::Save();
}

void Option::SetOption(std::string_view name, int value) {
    Prefs::SetInt(Key(name), value);
    Prefs::Save();
}

void Option::SetOption(OptionType type, short value) {
    // Stored as a plain int, so the int and short getters can read the same entry.
    SetOption(type, static_cast<int>(value));
}

void Option::SetOption(std::string_view name, short value) {
    SetOption(name, static_cast<int>(value));
}

void Option::SetOption(OptionType type, float value) {
    Prefs::SetFloat(Key(type), value);
    Prefs::Save();
}

void Option::SetOptionAuctionGrade(OptionType type, int slot, int value) {
    Prefs::SetInt(Key(type) + std::to_string(slot), value);
    Prefs::Save();
}

Option::Language Option::GetLanguage() {
    // The default is the name "Unknown", which parses like any other, so an empty store gives
    // Unknown without the warning; that is left for stored text that names no language.
    const std::string text = GetOption(OptionType::Language, std::string(Name(Language::Unknown)));
    if (std::optional<Language> language = ParseLanguage(text)) return *language;
    Log::Warning("Option: stored language \"" + text + "\" is not a language; using Unknown");
    return Language::Unknown;
}

void Option::SetLanguage(Language language) {
    SetOption(OptionType::Language, std::string(Name(language)));
}

int Option::GetTutorialData(TutorialData data) {
    const std::string text = Prefs::GetString(TutorialKey(data), "0");
    if (std::optional<int> value = ParseDecimal(text)) return *value;
    Log::Warning("Option: " + TutorialKey(data) + " = \"" + text + "\" is not a number; using 0");
    return 0;
}

void Option::SetTutorialData(TutorialData data) {
    const int current = GetTutorialData(data);
    // Stays at INT_MAX, since adding 1 there would overflow a signed int. Text that is no number
    // was read as 0, so this call replaces it with "1".
    const int next = current == INT_MAX ? current : current + 1;
    Prefs::SetString(TutorialKey(data), std::to_string(next));
    Prefs::Save();
}

void Option::ClearTutorialData() {
    // Size is 1, so the loop writes just "Tutorial_ReportCount"; a member added before Size is
    // covered too if its name joins the table. One save after the loop flushes everything.
    for (int i = 0; i < static_cast<int>(TutorialData::Size); ++i)
        Prefs::SetString(TutorialKey(static_cast<TutorialData>(i)), "0");
    Prefs::Save();
}

void Option::DeleteAll() {
    Prefs::DeleteAll();
    Prefs::Save();
}
