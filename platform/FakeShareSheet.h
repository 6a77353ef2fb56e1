// Test stand-in of the share sheet: keeps the texts, answers `outcome`.
#pragma once

#include <vector>

#include "platform/ShareSheet.h"

class FakeShareSheet : public ShareSheet {
  public:
    Outcome outcome = Outcome::Shared;
    std::vector<std::string> texts;
    Outcome ShareText(const std::string& text) override {
        texts.push_back(text);
        return outcome;
    }
};
