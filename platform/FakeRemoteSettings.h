// Test stand-in of the remote settings: fetches are counted and answered by
// the test (Complete).
#pragma once

#include "platform/RemoteSettingsBase.h"

class FakeRemoteSettings : public RemoteSettingsBase {
  public:
    int fetchCount = 0;
    RemoteAppAttributes lastApp;
    RemoteUserAttributes lastUser;
    void FetchConfigs(const RemoteUserAttributes& user, const RemoteAppAttributes& app) override {
        ++fetchCount;
        lastUser = user;
        lastApp = app;
    }
};
