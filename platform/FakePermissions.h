// Test stand-in of the runtime permissions: granted ones in `granted`; a
// request answers from `answers` (Granted adds the permission to `granted`),
// MayAskAgain when no answer is given.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "platform/Permissions.h"

class FakePermissions : public Permissions {
  public:
    std::set<std::string> granted;
    std::map<std::string, RequestResult> answers;
    std::vector<std::string> requests;
    int settingsOpened = 0;

    bool IsGranted(const std::string& permission) const override { return granted.count(permission) > 0; }
    RequestResult Request(const std::string& permission) override {
        requests.push_back(permission);
        const auto it = answers.find(permission);
        const RequestResult r = it == answers.end() ? RequestResult::MayAskAgain : it->second;
        if (r == RequestResult::Granted) granted.insert(permission);
        return r;
    }
    void OpenAppSettings() override { ++settingsOpened; }
};
