// Test stand-in of the crash-report handler: keeps the metadata.
#pragma once

#include <map>

#include "platform/CrashReporter.h"

// Holds the metadata in a public map that a test can read directly; setting a key again replaces
// its value, and Metadata returns an empty string for an unknown key without adding it.
class FakeCrashReporter : public CrashReporter {
  public:
    void SetMetadata(const std::string& key, const std::string& value) override { metadata[key] = value; }
    std::string Metadata(const std::string& key) const override {
        const auto it = metadata.find(key);
        return it == metadata.end() ? std::string() : it->second;
    }
    std::map<std::string, std::string> metadata;
};
