// Test stand-in of the URL opener: keeps the addresses it was asked to open
// (refused ones too) and applies the same check.
#pragma once

#include <utility>
#include <vector>

#include "platform/UrlOpener.h"

class FakeUrlOpener : public UrlOpener {
  public:
    std::vector<std::string> opened;  // addresses accepted
    std::vector<std::string> refused;
    bool handOnFails = false;            // OpenURL answers false, as when xdg-open is missing
    std::vector<std::string> failLater;  // reported by the next TakeFailed
    std::vector<std::string> TakeFailed() override { return std::exchange(failLater, {}); }
    bool OpenURL(const std::string& url) override {
        if (!IsAllowed(url)) {
            refused.push_back(url);
            return false;
        }
        opened.push_back(url);
        return !handOnFails;
    }
};
