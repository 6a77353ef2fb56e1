/*
 * Turns manifest text into entries and back, and finds them by name. Parse hands the lines to Add,
 * which enforces the name, hash and duplicate rules, so entries added from code obey the same
 * ones. Add grows _entries and _index together; the index holds places in the vector, so the order
 * of entries must not change.
 */
#include "engine/assets/BundleManifest.h"

#include <cctype>
#include <sstream>

#include "engine/Debug.h"

bool BundleManifest::IsBundleName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '\0' || std::isspace(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool BundleManifest::IsHash(const std::string& hash) {
    if (hash.size() != 32) return false;
    for (char c : hash)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

const BundleManifest::Entry* BundleManifest::Find(const std::string& name) const {
    const auto it = _index.find(name);
    // Points into the vector: a later Add may reallocate it and leave the pointer dangling.
    return it == _index.end() ? nullptr : &_entries[it->second];
}

bool BundleManifest::Add(const std::string& name, const std::string& hash) {
    if (!IsBundleName(name) || !IsHash(hash) || Find(name)) return false;
    std::string lower = hash;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The size before the push is the new entry's place: 0 for the first.
    _index.emplace(name, _entries.size());
    _entries.push_back({name, lower});
    return true;
}

BundleManifest BundleManifest::Parse(const std::string& text, const std::string& source) {
    BundleManifest manifest;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string name, hash, extra;
        if (!(words >> name) || name[0] == '#') continue;
        words >> hash;
        // A third word rejects the line before Add runs, so its name stays free for a later line.
        // A missing hash stays empty and fails IsHash.
        if (words >> extra || !manifest.Add(name, hash))
            Debug::LogWarning(source + " line " + std::to_string(number) + " skipped: \"" + line + "\"");
    }
    return manifest;
}

std::string BundleManifest::Write() const {
    std::string out;
    for (auto& e : _entries) out += e.name + " " + e.hash + "\n";
    return out;
}
