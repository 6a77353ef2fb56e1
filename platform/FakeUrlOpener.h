// Test stand-in of the URL opener: keeps the addresses it was asked to open
// (refused ones too) and applies the same check.
#pragma once

#include <vector>

#include "platform/UrlOpener.h"

class FakeUrlOpener : public UrlOpener {
  public:
    std::vector<std::string> opened;  // addresses accepted
    std::vector<std::string> refused;
    bool OpenURL(const std::string& url) override {
        if (!IsAllowed(url)) {
            refused.push_back(url);
            return false;
        }
        opened.push_back(url);
        return true;
    }
};
