// The engine's crash-report handler: metadata attached to every report.
#pragma once

#include <string>

class CrashReporter {
  public:
    virtual ~CrashReporter() = default;
    virtual void SetMetadata(const std::string& key, const std::string& value) = 0;
    // "" when the key was never set.
    virtual std::string Metadata(const std::string& key) const = 0;
};
