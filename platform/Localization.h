// The localisation service: the application's name for a language code.
#pragma once

#include <string>

class Localization {
  public:
    virtual ~Localization() = default;
    virtual std::string ApplicationName(const std::string& languageCode) const = 0;
};
