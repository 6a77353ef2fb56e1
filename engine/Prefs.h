// Static front for the engine's persistent preferences: every call goes to
// PrefsStore::Current(). Without a current store, calls log one error line
// (once until a store is set) and read as the defaults.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/PrefsStore.h"

class Prefs {
  public:
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string value);

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string defaultValue = "");

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();
    // The key holds a decimal number that a Save never lowers (PrefsStore).
    static void MarkGrowOnly(std::string_view key);

    static std::vector<std::string> Keys();
    static std::optional<PrefValue> Get(std::string_view key);
};
