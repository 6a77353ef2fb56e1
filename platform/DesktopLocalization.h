// Desktop application names: the setting "app.name.<code>", else "app.name",
// else "Quadrop".
#pragma once

#include "engine/Settings.h"
#include "platform/Localization.h"

class DesktopLocalization : public Localization {
  public:
    std::string ApplicationName(const std::string& languageCode) const override {
        const std::string byLanguage = Settings::Get("app.name." + languageCode);
        if (!byLanguage.empty()) return byLanguage;
        return Settings::Get("app.name", "Quadrop");
    }
};
