/*
 * Writes and reads preferences in mirrored pairs: a setter and its getter turn the value into the
 * same text, from which SaveEncryption derives a check record and CheckEncryption derives it again
 * for comparison. Any change to that text on one side makes stored values read as defaults. The
 * settings are loaded anew for each check or save, and the state held here is the replaceable
 * random source.
 */
#include "framework/UserData.h"

#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Prefs.h"
#include "engine/Settings.h"
#include "framework/base/Crypto.h"
#include "framework/base/Log.h"

namespace {

constexpr std::string_view kCheckSuffix = "_encryption_check";
constexpr std::string_view kIndexSuffix = "_used_key";

// A function-local static is built on first use, so a source can be set even during static
// initialisation of other code.
std::function<int(int)>& RandomSource() {
    static std::function<int(int)> source;
    return source;
}

// Needs n of at least 1, which LoadSecrets ensures by refusing an empty table. A custom source's
// answer is passed on as it is; SaveEncryption checks its range.
int PickIndex(int n) {
    if (const std::function<int(int)>& source = RandomSource()) return source(n);
    // The engine generator keeps seeded runs repeatable; without an engine a local one serves.
    if (Engine::HasCurrent()) return Random::Range(0, n);
    static std::mt19937 generator{std::random_device{}()};
    // The distribution includes both ends, hence n - 1.
    return std::uniform_int_distribution<int>(0, n - 1)(generator);
}

std::string CheckKey(std::string_view key) {
    return std::string(key) + std::string(kCheckSuffix);
}
std::string IndexKey(std::string_view key) {
    return std::string(key) + std::string(kIndexSuffix);
}

struct Secrets {
    std::string privateKey;
    std::vector<std::string> keys;
};

// The deployment keys, or nullopt with an error line (values are never logged).
std::optional<Secrets> LoadSecrets() {
    Secrets s{Settings::Get("userData.privateKey"), Settings::GetList("userData.keys")};
    if (s.privateKey.empty() || s.keys.empty()) {
        Log::Error("UserData: settings userData.privateKey and userData.keys must both be set");
        return std::nullopt;
    }
    return s;
}

// The index is used unchecked, so callers must have tested it against the table. Because the type
// is part of the text, the int 5 and the string "5" get different check values.
std::string CheckText(std::string_view type, const Secrets& s, int index, std::string_view value) {
    std::string text;
    // The 3 counts the underscores between the four parts.
    text.reserve(type.size() + s.privateKey.size() + s.keys[index].size() + value.size() + 3);
    text.append(type)
        .append("_")
        .append(s.privateKey)
        .append("_")
        .append(s.keys[index])
        .append("_")
        .append(value);
    return text;
}

}  // namespace

std::string UserData::Md5(std::string_view strToEncrypt) {
    return Crypto::Md5Hex(strToEncrypt);
}

std::string UserData::FloatText(float value) {
    // Digits past the third decimal do not count: 0.1239 and 0.1231 both give "123". Floor rounds
    // negatives downwards, so -1.2345 becomes "-1235".
    const float scaled = std::floor(value * 1000.0f);
    return FormatGeneral(scaled, 7);
}

void UserData::SetInt(std::string_view key, int32_t value) {
    Prefs::SetInt(key, value);
    SaveEncryption(key, "int", std::to_string(value));
    // Flushed once, after both the value and its check record are written.
    Prefs::Save();
}

void UserData::SetFloat(std::string_view key, float value) {
    Prefs::SetFloat(key, value);
    SaveEncryption(key, "float", FloatText(value));
    Prefs::Save();
}

void UserData::SetString(std::string_view key, std::string_view value) {
    Prefs::SetString(key, std::string(value));
    SaveEncryption(key, "string", value);
    Prefs::Save();
}

int32_t UserData::GetInt(std::string_view key, int32_t defaultValue) {
    const int32_t value = Prefs::GetInt(key, 0);
    // A key that was never written reads as 0 above, but it has no check record, so the caller
    // gets defaultValue and not that 0.
    return CheckEncryption(key, "int", std::to_string(value)) ? value : defaultValue;
}

float UserData::GetFloat(std::string_view key, float defaultValue) {
    const float value = Prefs::GetFloat(key, 0.0f);
    return CheckEncryption(key, "float", FloatText(value)) ? value : defaultValue;
}

std::string UserData::GetString(std::string_view key, std::string_view defaultValue) {
    std::string value = Prefs::GetString(key, "");
    return CheckEncryption(key, "string", value) ? value : std::string(defaultValue);
}

void UserData::SaveEncryption(std::string_view key, std::string_view type, std::string_view value) {
    const std::optional<Secrets> s = LoadSecrets();
    // The setter has already stored the value by now; it stays without a fresh record, and getters
    // return defaults as long as the settings are missing.
    if (!s) return;
    const int n = static_cast<int>(s->keys.size());
    int index = PickIndex(n);
    if (index < 0 || index >= n) {
        Log::Error("UserData: the random source gave " + std::to_string(index) + " outside 0.." +
                   std::to_string(n - 1) + "; using 0");
        index = 0;
    }
    Prefs::SetString(CheckKey(key), Md5(CheckText(type, *s, index, value)));
    // The reader cannot work out which table entry was picked, so the index is stored beside the
    // check value.
    Prefs::SetInt(IndexKey(key), index);
}

bool UserData::CheckEncryption(std::string_view key, std::string_view type, std::string_view value) {
    const std::string checkKey = CheckKey(key);
    const std::optional<PrefValue> stored = Prefs::Get(checkKey);
    const std::string* check = stored ? std::get_if<std::string>(&*stored) : nullptr;
    // Tested before the settings are loaded, so reading an unwritten key logs no error. A record
    // stored as another type than string fails here too.
    if (!check) return false;
    const std::optional<Secrets> s = LoadSecrets();
    if (!s) return false;
    const int index = Prefs::GetInt(IndexKey(key), 0);
    // The index comes from the store and may hold any number: with 4 keys, a stored 4 or -1 is
    // refused before CheckText indexes the table.
    if (index < 0 || index >= static_cast<int>(s->keys.size())) return false;
    return *check == Md5(CheckText(type, *s, index, value));
}

bool UserData::HasKey(std::string_view key) {
    // Looks at the value alone, so it can be true for a key whose getter returns the default
    // because the check fails.
    return Prefs::HasKey(key);
}

void UserData::DeleteKey(std::string_view key) {
    Prefs::DeleteKey(key);
    // The record must go along with the value: if it stayed behind for an int saved as 0, the
    // missing value would read as 0, pass the check and hide the caller's default.
    Prefs::DeleteKey(CheckKey(key));
    Prefs::DeleteKey(IndexKey(key));
}

void UserData::DeleteAll() {
    Prefs::DeleteAll();
}

void UserData::SetRandomSource(std::function<int(int)> source) {
    RandomSource() = std::move(source);
}
