// Options: the game's settings in the engine's persistent preferences under
// "Option_" + name, the chosen language and a small tutorial counter under
// "Tutorial_" + name. Every setter flushes the store at once; getters never
// write. Values are stored in the clear (protected values go to UserData).
#pragma once

#include <optional>
#include <string>
#include <string_view>

class Option {
  public:
    enum class OptionType : int {
        BGMVolume = 0,
        SEVolume = 1,
        Original_Screen_Width = 2,
        Original_Screen_Height = 3,
        PushPubUpdate = 4,
        PushSearchWorldComplete = 5,
        PushFullReport = 6,
        LowQuality = 7,
        ScreenSleep = 8,
        FullScreen = 9,
        Language = 10,
        Android_Permission = 11,
        LoginID = 12,
        GameServiceID = 13,
        ServicesPolicy = 14,
        BattleBoost = 15,
        Boys = 16,
        Achievement_Filter_Gold = 17,
        Achievement_Filter_Silver = 18,
        Achievement_Filter_Bronze = 19,
        ExpeditionParty = 20,
        BeginnerMissionUserID = 21,
        BeginnerMission = 22,
        LastPlayFragmentMain = 23,
        LastPlayFragmentSub = 24,
        BattleTest_User = 25,
        BattleTest_Enemy = 26,
        Option_Sound = 27,
        Option_Vibrate = 28,
        Option_Notice = 29,
        GameCount = 30,
        Option_Ads = 31,
        ResumeCount = 32,
    };
    static constexpr int OptionTypeCount = 33;

    enum class Language : int { Korean = 0, English = 1, Chinese = 2, Japanese = 3, Unknown = 4 };
    static constexpr int LanguageCount = 5;

    // `Size` is the member count, not a stored entry.
    enum class TutorialData : int { ReportCount = 0, Size = 1 };

    enum class AdsData : int { countperday = 0, time = 1, zonenumber = 2 };
    static constexpr int AdsDataCount = 3;

    // Member identifiers exactly as declared ("" for a value outside the enumeration).
    static std::string_view Name(OptionType type);
    static std::string_view Name(Language language);
    static std::string_view Name(TutorialData data);
    static std::string_view Name(AdsData data);

    // A Language member name, ignoring case, or a member number.
    static std::optional<Language> ParseLanguage(std::string_view text);

    // "Option_" + member name / "Option_" + name.
    static std::string Key(OptionType type);
    static std::string Key(std::string_view name);

    static std::string GetOption(OptionType type, const std::string& defaultValue);
    static std::string GetOption(std::string_view name, const std::string& defaultValue);
    static std::string GetOption(OptionType type, const char* defaultValue) {
        return GetOption(type, std::string(defaultValue));
    }
    static std::string GetOption(std::string_view name, const char* defaultValue) {
        return GetOption(name, std::string(defaultValue));
    }
    static int GetOption(OptionType type, int defaultValue);
    static int GetOption(std::string_view name, int defaultValue);
    // The stored integer truncated to its low 16 bits, as a signed value.
    static short GetOption(OptionType type, short defaultValue);
    static short GetOption(std::string_view name, short defaultValue);
    static float GetOption(OptionType type, float defaultValue);
    static int GetOptionAuctionGrade(OptionType type, int slot, int defaultValue);

    static void SetOption(OptionType type, const std::string& value);
    static void SetOption(std::string_view name, const std::string& value);
    static void SetOption(OptionType type, const char* value) { SetOption(type, std::string(value)); }
    static void SetOption(std::string_view name, const char* value) { SetOption(name, std::string(value)); }
    static void SetOption(OptionType type, int value);
    static void SetOption(std::string_view name, int value);
    static void SetOption(OptionType type, short value);
    static void SetOption(std::string_view name, short value);
    static void SetOption(OptionType type, float value);
    static void SetOptionAuctionGrade(OptionType type, int slot, int value);

    // Unknown when nothing is stored or the text names no language.
    static Language GetLanguage();
    static void SetLanguage(Language language);

    // 0 when nothing is stored or the text is no decimal integer.
    static int GetTutorialData(TutorialData data);
    // Increments the stored count.
    static void SetTutorialData(TutorialData data);
    // Writes "0" to every entry below Size.
    static void ClearTutorialData();

    // Deletes every preference (options, protected values, everything else).
    static void DeleteAll();
};
