/*
 * Keeps one process-wide table from key to text and secret mark. Load empties it and reads up to
 * two files into it, the later one replacing values of the earlier, and Set writes to the same
 * table at run time. Values stay text until asked for: the typed getters parse on each call and
 * fall back to the caller's default when the text does not fit.
 */
#include "engine/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <map>
#include <pugixml.hpp>

#include "engine/Debug.h"
#include "engine/FileReader.h"

namespace {

// Settings are a few dozen short lines; anything far larger is not a settings file.
constexpr size_t kMaxSettingsBytes = 1u << 20;

struct Entry {
    std::string value;
    bool secret = false;
};

// Created on first use. The transparent comparison lets find() take a string_view without building
// a string; inserting still needs one.
std::map<std::string, Entry, std::less<>>& Values() {
    static std::map<std::string, Entry, std::less<>> values;
    return values;
}

// Only narrows the view, so the result points into the caller's text and must not outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Reads one file into the table; false when it is missing or malformed.
bool ReadFile(const std::string& path, bool warnIfMissing) {
    // Tested apart from reading so that an optional file can be absent silently, while one that
    // exists but cannot be read gives a warning either way.
    if (FileReader::IsMissing(path)) {
        if (warnIfMissing) Debug::LogWarning("Settings: " + path + " is missing; using no built-in defaults");
        return false;
    }
    std::string text, error;
    if (!FileReader::Read(path, text, error, kMaxSettingsBytes)) {
        Debug::LogWarning("Settings: " + error + "; its values are ignored");
        return false;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    // The table has not been touched yet, so a malformed file leaves the values read before it as
    // they were.
    if (!result) {
        Debug::LogWarning("Settings: " + path + " is not valid XML (" + result.description() + " at offset " +
                          std::to_string(result.offset) + "); its values are ignored");
        return false;
    }
    const pugi::xml_node root = doc.child("settings");
    if (!root) {
        Debug::LogWarning("Settings: " + path + " has no <settings> element; its values are ignored");
        return false;
    }
    int count = 0;
    for (const pugi::xml_node node : root.children("setting")) {
        const std::string key = node.attribute("key").as_string();
        if (key.empty()) {
            Debug::LogWarning("Settings: " + path + " has a setting without a key; skipped");
            continue;
        }
        // Finds or creates the entry, so a later file overrides an earlier one and the last of
        // several equal keys in a file wins.
        Entry& entry = Values()[key];
        entry.value = node.attribute("value").as_string();
        // The mark only adds up: an override that leaves out the secret attribute still stays
        // hidden if the defaults marked the key.
        entry.secret = entry.secret || node.attribute("secret").as_bool(false);
        ++count;
    }
    Debug::Log("Settings: read " + std::to_string(count) + " values from " + path);
    return true;
}

// The value text for a log line: hidden for secrets.
std::string Shown(const Entry& entry) {
    return entry.secret ? std::string("(secret)") : "\"" + entry.value + "\"";
}

// Shared by the numeric getters. A missing key gives the default silently, a bad value gives it
// with a warning. The default itself is not checked against the range.
template <typename T>
T Parse(std::string_view key, T defaultValue, T min, T max, const char* kindName) {
    const auto& values = Values();
    const auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const std::string_view text = Trim(it->second.value);
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be used up: for an integer, "12px" stops after 12 and is
    // refused. A number too large for the type sets ec and is refused here as well, before the
    // range test.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        Debug::LogWarning("Settings: " + std::string(key) + " = " + Shown(it->second) + " is not " +
                          kindName + "; using the default");
        return defaultValue;
    }
    // Written as a comparison that NaN fails.
    if (!(value >= min && value <= max)) {
        Debug::LogWarning("Settings: " + std::string(key) + " = " + Shown(it->second) + " is outside " +
                          std::to_string(min) + " to " + std::to_string(max) + "; using the default");
        return defaultValue;
    }
    return value;
}

}  // namespace

bool Settings::Load(const std::string& dataDir, const std::string& assetsDir) {
    // Drops values and secret marks from an earlier Load or Set, so that only the files' content
    // remains.
    Reset();
    const bool defaults = ReadFile((std::filesystem::path(assetsDir) / "settings.xml").string(), true);
    if (!dataDir.empty()) ReadFile((std::filesystem::path(dataDir) / "settings.xml").string(), false);
    // The data directory's file is optional, so its outcome does not affect the result.
    return defaults;
}

bool Settings::Has(std::string_view key) {
    return Values().find(key) != Values().end();
}

std::string Settings::Get(std::string_view key, std::string_view defaultValue) {
    const auto it = Values().find(key);
    // A key that is present with an empty value gives the empty text, not the default. The result
    // is a copy, so a later Set or Reset does not disturb it.
    return std::string(it == Values().end() ? defaultValue : std::string_view(it->second.value));
}

int Settings::GetInt(std::string_view key, int defaultValue, int min, int max) {
    return Parse<int>(key, defaultValue, min, max, "an integer");
}

float Settings::GetFloat(std::string_view key, float defaultValue, float min, float max) {
    return Parse<float>(key, defaultValue, min, max, "a number");
}

bool Settings::GetBool(std::string_view key, bool defaultValue) {
    const auto it = Values().find(key);
    if (it == Values().end()) return defaultValue;
    // A lower-case copy, so that "Yes" and " TRUE " are accepted while the stored text keeps its
    // form.
    std::string text(Trim(it->second.value));
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (text == "true" || text == "1" || text == "yes") return true;
    if (text == "false" || text == "0" || text == "no") return false;
    Debug::LogWarning("Settings: " + std::string(key) + " = " + Shown(it->second) +
                      " is not a boolean; using the default");
    return defaultValue;
}

std::vector<std::string> Settings::GetList(std::string_view key) {
    std::vector<std::string> items;
    // Held in a local because the item views below point into it.
    const std::string value = Get(key);
    size_t start = 0;
    // For "a, ,b" the passes see "a", a blank that is dropped, and "b"; start then becomes 6, past
    // the size of 5, and the loop ends. An empty value makes one pass and adds nothing.
    while (start <= value.size()) {
        size_t comma = value.find(',', start);
        if (comma == std::string::npos) comma = value.size();
        const std::string_view item = Trim(std::string_view(value).substr(start, comma - start));
        if (!item.empty()) items.emplace_back(item);
        start = comma + 1;
    }
    return items;
}

bool Settings::IsSecret(std::string_view key) {
    const auto it = Values().find(key);
    return it != Values().end() && it->second.secret;
}

void Settings::Set(std::string_view key, std::string_view value, bool secret) {
    Entry& entry = Values()[std::string(key)];
    entry.value = std::string(value);
    // Passing false does not lift an existing mark; only Reset does.
    entry.secret = entry.secret || secret;
}

void Settings::Reset() {
    Values().clear();
}
