// A fresh preference store on disk as the current store, and fixed test
// values for the cipher and protected-store settings.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/PrefsStore.h"
#include "engine/Settings.h"
#include "framework/UserData.h"
#include "tests/support/TempFolder.h"

class PrefsFixture : public ::testing::Test {
  protected:
    static constexpr const char* kAesKey = "0123456789abcdef0123456789abcdef";
    static constexpr const char* kPrivateKey = "TestPrivateKey20chrs";

    void SetUp() override {
        _store = PrefsStore::Open(_path);
        PrefsStore::SetCurrent(_store.get());
        Settings::Reset();
        Settings::Set("crypto.aesKey", kAesKey, true);
        Settings::Set("userData.privateKey", kPrivateKey, true);
        Settings::Set("userData.keys", "alpha,beta,gamma", true);
    }
    void TearDown() override {
        PrefsStore::SetCurrent(nullptr);
        _store.reset();
        Settings::Reset();
        UserData::SetRandomSource({});
    }

    // What a second process would read from the file right now.
    std::unique_ptr<PrefsStore> ReadFromDisk() { return PrefsStore::Open(_path); }

    TempFolder _dir;
    std::string _path = _dir.file("prefs.db");
    std::unique_ptr<PrefsStore> _store;
};
