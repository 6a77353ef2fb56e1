// Protected preferences: each value is stored in the clear beside a keyed
// MD5 check value, so a value edited outside the game reads as the caller's
// default. For a caller's key K:
//
//   K                      the value (int, float or string)
//   K + "_encryption_check" MD5 of "<type>_<privateKey>_<keys[i]>_<value text>"
//   K + "_used_key"         the index i into the keys table
//
// privateKey and the keys table are the deployment settings
// "userData.privateKey" and "userData.keys" (comma-separated); the table
// must stay fixed for the life of the stored data.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class UserData {
  public:
    static std::string Md5(std::string_view strToEncrypt);

    // Write the value and its check record, then flush the store.
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    // The stored value when its check record matches, else the default.
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    // Writes the check record (no flush).
    static void SaveEncryption(std::string_view key, std::string_view type, std::string_view value);
    static bool CheckEncryption(std::string_view key, std::string_view type, std::string_view value);

    static bool HasKey(std::string_view key);
    // Deletes the value and its check record (no flush).
    static void DeleteKey(std::string_view key);
    // Deletes every preference of the game (no flush).
    static void DeleteAll();

    // The value text of a float: floor(value x 1000) in the general format,
    // so floats equal to 1/1000 share a check value (1.5 -> "1500").
    static std::string FloatText(float value);

    // Source of the keys-table index: returns a value in [0, n). Empty
    // restores the default generator.
    static void SetRandomSource(std::function<int(int n)> source);
};
