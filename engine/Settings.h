// Deployment settings: service keys, identifiers, addresses and the cipher
// keys that belong to a deployment rather than to the code.
//
// Settings::Load reads "<assetsDir>/settings.xml" (the built-in defaults),
// then "<dataDir>/settings.xml" when present, whose entries override the
// defaults key by key. Both files have this form:
//
//   <settings>
//     <setting key="crypto.aesKey" value="..." secret="true"/>
//     <setting key="support.mail" value="help@example.org"/>
//   </settings>
//
// A setting marked secret="true" (in either file, or through Set) never
// has its value written to a log line. Settings is a documented
// process-wide singleton, read on the main thread.
#pragma once

#include <cfloat>
#include <climits>
#include <string>
#include <string_view>
#include <vector>

class Settings {
  public:
    // Replaces every value (and every run-time override) with the files'
    // content. False when the built-in defaults could not be read.
    static bool Load(const std::string& dataDir, const std::string& assetsDir);

    static bool Has(std::string_view key);
    static std::string Get(std::string_view key, std::string_view defaultValue = "");
    // Numeric and boolean forms; a value that does not parse, is not finite
    // or lies outside [min, max] gives the default with a warning line.
    // Booleans: true/false, 1/0, yes/no.
    static int GetInt(std::string_view key, int defaultValue = 0, int min = INT_MIN, int max = INT_MAX);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f, float min = -FLT_MAX,
                          float max = FLT_MAX);
    static bool GetBool(std::string_view key, bool defaultValue = false);
    // A comma-separated value as its trimmed, non-empty items.
    static std::vector<std::string> GetList(std::string_view key);
    static bool IsSecret(std::string_view key);

    // Run-time override (tests, scenario commands).
    static void Set(std::string_view key, std::string_view value, bool secret = false);
    // Forgets every value.
    static void Reset();
};
