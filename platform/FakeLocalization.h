// Test stand-in of the localisation service.
#pragma once

#include <map>

#include "platform/Localization.h"

// Looks the name up in an editable table that starts with English only; a code without an exact
// match gives an empty string.
class FakeLocalization : public Localization {
  public:
    std::map<std::string, std::string> names = {{"en", "Quadrop"}};
    std::string ApplicationName(const std::string& languageCode) const override {
        const auto it = names.find(languageCode);
        return it == names.end() ? std::string() : it->second;
    }
};
