/*
 * Checks how settings are merged from two folders, converted to types and kept out of the log. A
 * test writes small XML files into temporary folders or sets values in memory, then reads them
 * back through the static Settings store, often while capturing warnings. Because that store is
 * shared by the whole process, the fixture empties it after each test. One test reads the
 * project's own assets instead, to check the shape of the values shipped there.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>

#include "engine/Settings.h"
#include "platform/HouseAd.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

class SettingsTest : public ::testing::Test {
  protected:
    void TearDown() override { Settings::Reset(); }

    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before a test calls Load.
    void Write(const std::string& dir, const std::string& xml) {
        std::ofstream(dir + "/settings.xml") << xml;
    }

    // Holds the built-in defaults; the data folder below holds the values that override them. Load
    // takes the data folder first.
    TempFolder _assets;
    TempFolder _data;
};

// Characters are read as unsigned because the cctype functions are undefined for negative values.
// An empty string passes, so callers check the length as well.
bool AllOf(const std::string& s, int (*pred)(int)) {
    for (unsigned char c : s)
        if (!pred(c)) return false;
    return true;
}

}  // namespace

TEST_F(SettingsTest, DataFolderOverridesBuiltInDefaultsKeyByKey) {
    Write(_assets.path(),
          "<settings><setting key='a' value='built-in'/><setting key='b' value='kept'/></settings>");
    Write(_data.path(),
          "<settings><setting key='a' value='deployed'/><setting key='c' value='added'/></settings>");
    ASSERT_TRUE(Settings::Load(_data.path(), _assets.path()));
    EXPECT_EQ(Settings::Get("a"), "deployed");
    EXPECT_EQ(Settings::Get("b"), "kept");
    EXPECT_EQ(Settings::Get("c"), "added");
    EXPECT_FALSE(Settings::Has("d"));
    EXPECT_EQ(Settings::Get("d", "fallback"), "fallback");

    Settings::Set("b", "override");
    EXPECT_EQ(Settings::Get("b"), "override");
    // Loading again forgets overrides.
    Settings::Load(_data.path(), _assets.path());
    EXPECT_EQ(Settings::Get("b"), "kept");
    // Reset drops loaded values along with overrides, unlike Load, which reads the files again.
    Settings::Reset();
    EXPECT_FALSE(Settings::Has("a"));
}

TEST_F(SettingsTest, BrokenOrMissingFilesAreReportedAndSkipped) {
    Write(_assets.path(), "<settings><setting key='a' value='built-in'/></settings>");
    // The file is cut off inside an element, so its value for the key must not be taken even
    // though it can be seen in the text.
    Write(_data.path(), "<settings><setting key='a' value='x'");
    {
        LogCapture capture;
        // One readable file is enough for Load to succeed; the broken one costs a single warning.
        EXPECT_TRUE(Settings::Load(_data.path(), _assets.path()));
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
        EXPECT_EQ(Settings::Get("a"), "built-in");
    }
    {
        LogCapture capture;
        TempFolder empty;
        // With neither file present Load fails, and the value left from the load before is gone
        // too.
        EXPECT_FALSE(Settings::Load(empty.path(), empty.path()));
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
        EXPECT_FALSE(Settings::Has("a"));
    }
}

TEST_F(SettingsTest, TypedReads) {
    struct Case {
        const char* value;
        int asInt;
        float asFloat;
        bool asBool;
    };
    // A number must fill the whole text apart from outer spaces: " 7 " reads as 7, but "12abc"
    // gives the default and not 12, and "1.5" is no integer. False in the last column can be a
    // value read or the default.
    const Case cases[] = {
        {"42", 42, 42.0f, false},  {" 7 ", 7, 7.0f, false},  {"1.5", -1, 1.5f, false},
        {"true", -1, -1.0f, true}, {"YES", -1, -1.0f, true}, {"0", 0, 0.0f, false},
        {"1", 1, 1.0f, true},      {"", -1, -1.0f, false},   {"12abc", -1, -1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Settings::Set("k", c.value);
        EXPECT_EQ(Settings::GetInt("k", -1), c.asInt);
        EXPECT_EQ(Settings::GetFloat("k", -1.0f), c.asFloat);
        EXPECT_EQ(Settings::GetBool("k", false), c.asBool);
    }
    // Items are trimmed and empty ones dropped, so the doubled comma adds no entry.
    Settings::Set("list", " one, two ,,three ");
    EXPECT_EQ(Settings::GetList("list"), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_TRUE(Settings::GetList("absent").empty());
}

TEST_F(SettingsTest, SecretValuesNeverReachTheLog) {
    Write(_assets.path(), "<settings><setting key='token' value='hunter2-secret' secret='true'/></settings>");
    Write(_data.path(), "<settings><setting key='token' value='deployed-secret'/></settings>");
    LogCapture capture;
    Settings::Load(_data.path(), _assets.path());
    EXPECT_TRUE(Settings::IsSecret("token"));  // the override stays secret
    // A secret that does not convert gives the default and a warning, like other settings, but the
    // warning must leave the value out.
    EXPECT_EQ(Settings::GetInt("token", 3), 3);
    EXPECT_FALSE(Settings::GetBool("token", false));
    Settings::Set("plain", "not-a-number");
    Settings::GetInt("plain");
    EXPECT_GE(capture.Count(LogLevel::Warning), 3);
    // The ordinary value does appear, which shows that warnings normally quote what they could not
    // read and gives the checks for the secret ones their meaning.
    EXPECT_TRUE(capture.Contains("not-a-number"));
    EXPECT_FALSE(capture.Contains("secret\"")) << "a secret value was logged";
    EXPECT_FALSE(capture.Contains("hunter2"));
    EXPECT_FALSE(capture.Contains("deployed-secret"));
}

// Checks only length, character set and secrecy, so the shipped values can change as long as they
// keep this form.
TEST_F(SettingsTest, BuiltInFileHoldsUsableKeys) {
    ASSERT_TRUE(Settings::Load("", std::string(SourceDir()) + "/assets"));
    const std::string aes = Settings::Get("crypto.aesKey");
    EXPECT_EQ(aes.size(), 32u);
    for (unsigned char c : aes) EXPECT_TRUE(std::islower(c) || std::isdigit(c));
    const std::string privateKey = Settings::Get("userData.privateKey");
    EXPECT_EQ(privateKey.size(), 20u);
    EXPECT_TRUE(AllOf(privateKey, std::isalnum));
    EXPECT_GE(Settings::GetList("userData.keys").size(), 2u);
    for (const char* key : {"crypto.aesKey", "userData.privateKey", "userData.keys"})
        EXPECT_TRUE(Settings::IsSecret(key)) << key;
}

TEST_F(SettingsTest, NumbersOutsideTheirRangeOrNotFiniteGiveTheDefault) {
    struct Case {
        const char* value;
        float seconds;  // ads.desktop.seconds, 0 to 600, default 3
    };
    // Both ends of the range are accepted. Rejected rows expect the default of 3, and the warning
    // check below relies on that, so an accepted row must not use the value 3.
    const Case cases[] = {
        {"inf", 3.0f}, {"-inf", 3.0f}, {"nan", 3.0f},   {"1e30", 3.0f},  {"3e9", 3.0f},
        {"-1", 3.0f},  {"0", 0.0f},    {"12.5", 12.5f}, {"600", 600.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Settings::Set("ads.desktop.seconds", c.value);
        LogCapture log;
        EXPECT_EQ(HouseAd::Seconds(), c.seconds);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.seconds == 3.0f ? 1 : 0);
    }
    Settings::Set("k", "nan");
    EXPECT_EQ(Settings::GetFloat("k", 2.0f), 2.0f) << "no range given: still only finite values";
    Settings::Set("k", "50");
    // A value outside the range gives the default and is not clamped: 50 in 0 to 10 reads as 5,
    // not 10.
    EXPECT_EQ(Settings::GetInt("k", 5, 0, 10), 5);
    EXPECT_EQ(Settings::GetInt("k", 5, 0, 100), 50);
}
