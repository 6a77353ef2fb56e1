/*
 * Tests preferences that are stored together with a check record: a digest over the type, the
 * private key, one entry of a keys table and the value, plus the index of that entry. A read
 * builds the digest again and returns the caller's default if it differs. The fixture replaces the
 * random source, so that each test decides which entry is used.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "engine/Prefs.h"
#include "engine/Settings.h"
#include "framework/UserData.h"
#include "tests/framework/PrefsFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class UserDataTest : public PrefsFixture {
  protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        // The source receives the table size and returns an index below it. lastN keeps the size
        // for the tests to check.
        UserData::SetRandomSource([this](int n) {
            lastN = n;
            return nextIndex;
        });
    }
    int nextIndex = 1;
    int lastN = 0;
};

bool IsLowerHex32(const std::string& s) {
    if (s.size() != 32) return false;
    // The characters are read as unsigned because isdigit is undefined for negative values other
    // than EOF.
    for (unsigned char c : s)
        if (!std::isdigit(c) && !(c >= 'a' && c <= 'f')) return false;
    return true;
}

}  // namespace

TEST(UserDataMd5, StandardDigests) {
    EXPECT_EQ(UserData::Md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(UserData::Md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // The Korean text covers bytes above 0x7F, which are negative where char is signed.
    EXPECT_EQ(UserData::Md5("한국어"), "d6d014c612be422818ca8a960063d051");
}

TEST_F(UserDataTest, IntIsStoredWithItsCheckRecord) {
    UserData::SetInt("Coins", 5);
    EXPECT_EQ(lastN, 3);
    auto disk = ReadFromDisk();  // flushed by SetInt
    EXPECT_EQ(disk->Get("Coins"), PrefValue(int32_t{5}));
    const std::string check = disk->GetString("Coins_encryption_check");
    EXPECT_TRUE(IsLowerHex32(check)) << check;
    EXPECT_EQ(check, UserData::Md5(std::string("int_") + kPrivateKey + "_beta_5"));
    EXPECT_EQ(disk->Get("Coins_used_key"), PrefValue(int32_t{1}));
    EXPECT_EQ(UserData::GetInt("Coins", -1), 5);
    EXPECT_TRUE(UserData::HasKey("Coins"));

    // Writing through Prefs changes the value but not its record, so the digest made for 5 no
    // longer fits 6.
    Prefs::SetInt("Coins", 6);
    EXPECT_EQ(UserData::GetInt("Coins", -1), -1);
    EXPECT_EQ(UserData::GetInt("Coins"), 0);
}

TEST_F(UserDataTest, AnyTamperingGivesTheDefault) {
    // The records are made with index 1, the fixture's default. An index of the wrong type is read
    // as 0, which therefore selects a different entry and fails the comparison.
    const std::function<void()> tamperings[] = {
        [] { Prefs::SetString("Name", "Mallory"); },
        [] { Prefs::SetString("Name_encryption_check", std::string(32, '0')); },
        [] { Prefs::DeleteKey("Name_encryption_check"); },
        [] { Prefs::SetInt("Name_encryption_check", 0); },
        [] { Prefs::SetInt("Name_used_key", 2); },  // another valid index
        [] { Prefs::SetInt("Name_used_key", 3); },  // outside the table
        [] { Prefs::SetInt("Name_used_key", -1); },
        [] { Prefs::SetString("Name_used_key", "1"); },  // read as absent: index 0
        [] { Prefs::SetInt("Name", 7); },
        [] { Settings::Set("userData.privateKey", "AnotherPrivateKey000"); },
    };
    int i = 0;
    for (const auto& tamper : tamperings) {
        SCOPED_TRACE("tampering " + std::to_string(i++));
        // Each round starts from the original key and a freshly written record, so one case cannot
        // influence the next.
        Settings::Set("userData.privateKey", kPrivateKey);
        UserData::SetString("Name", "Alice");
        ASSERT_EQ(UserData::GetString("Name", "default"), "Alice");
        LogCapture capture;
        tamper();
        EXPECT_EQ(UserData::GetString("Name", "default"), "default");
        EXPECT_TRUE(capture.lines.empty()) << "a mismatch is not logged";
    }
}

TEST_F(UserDataTest, ValuesWithoutCheckRecordReadAsDefault) {
    Prefs::SetString("Name", "plain");
    EXPECT_EQ(UserData::GetString("Name", "default"), "default");
    EXPECT_EQ(UserData::GetString("Name"), "");
    Prefs::SetInt("Level", 3);
    EXPECT_EQ(UserData::GetInt("Level", -1), -1);
    // The key was never written at all, and it gives the default just like a value without a
    // record.
    EXPECT_EQ(UserData::GetFloat("Absent", 2.5f), 2.5f);
}

TEST_F(UserDataTest, FloatsAreCheckedAtOneThousandth) {
    UserData::SetFloat("Speed", 1.5f);
    EXPECT_EQ(ReadFromDisk()->GetString("Speed_encryption_check"),
              UserData::Md5(std::string("float_") + kPrivateKey + "_beta_1500"));
    EXPECT_EQ(UserData::GetFloat("Speed", -1.0f), 1.5f);
    Prefs::SetFloat("Speed", 1.5004f);  // same thousandth: accepted
    EXPECT_EQ(UserData::GetFloat("Speed", -1.0f), 1.5004f);
    Prefs::SetFloat("Speed", 1.501f);
    EXPECT_EQ(UserData::GetFloat("Speed", -1.0f), -1.0f);
    // The value is scaled by 1000 and rounded down, not to the nearest: 1.4999 gives 1499, which
    // does not match the stored 1500.
    Prefs::SetFloat("Speed", 1.4999f);
    EXPECT_EQ(UserData::GetFloat("Speed", -1.0f), -1.0f);

    // Rounding goes down for negatives too, so -0.0005 becomes -0.5 and then -1. Large results
    // switch to exponent form with seven significant digits.
    const struct {
        float value;
        const char* text;
    } texts[] = {{1.5f, "1500"},   {0.0f, "0"},     {0.001f, "1"},
                 {-0.0005f, "-1"}, {2.75f, "2750"}, {123456.789f, "1.234568E+08"},
                 {-3.25f, "-3250"}};
    for (const auto& t : texts) EXPECT_EQ(UserData::FloatText(t.value), t.text) << t.value;
}

TEST_F(UserDataTest, EachKeysTableEntryWorks) {
    for (int index = 0; index < 3; ++index) {
        nextIndex = index;
        UserData::SetInt("Gems", 100 + index);
        EXPECT_EQ(Prefs::GetInt("Gems_used_key", -1), index);
        EXPECT_EQ(UserData::GetInt("Gems", -1), 100 + index);
    }
}

TEST_F(UserDataTest, DeleteKeyRemovesTheCheckRecordToo) {
    UserData::SetInt("Coins", 5);
    Prefs::SetInt("Other", 1);
    UserData::DeleteKey("Coins");
    // Only the unrelated key remains, so the value, its digest and its index have all been
    // removed.
    EXPECT_EQ(Prefs::Keys(), std::vector<std::string>{"Other"});
    UserData::DeleteAll();
    EXPECT_TRUE(Prefs::Keys().empty());
}

TEST_F(UserDataTest, MissingKeysTableIsAnErrorNotACrash) {
    // A list of blanks and a comma yields no usable entry.
    Settings::Set("userData.keys", " , ");
    LogCapture capture;
    UserData::SetInt("Coins", 5);
    EXPECT_EQ(UserData::GetInt("Coins", -1), -1);
    EXPECT_GE(capture.Count(LogLevel::Error), 1);
    // The error text must not reveal the private key.
    EXPECT_FALSE(capture.Contains(kPrivateKey));
}

// Index 7 lies outside the three entries, so entry 0 is used and one error is logged. The value
// still reads back, because the index stored is the one really used.
TEST_F(UserDataTest, RandomSourceOutOfRangeFallsBackToTheFirstEntry) {
    nextIndex = 7;
    LogCapture capture;
    UserData::SetInt("Coins", 5);
    EXPECT_EQ(Prefs::GetInt("Coins_used_key", -1), 0);
    EXPECT_EQ(UserData::GetInt("Coins", -1), 5);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST_F(UserDataTest, DefaultRandomSourceStaysInTheTable) {
    // An empty function brings back the built-in source in place of the fixture's.
    UserData::SetRandomSource({});
    for (int i = 0; i < 50; ++i) {
        UserData::SetInt("Coins", i);
        const int index = Prefs::GetInt("Coins_used_key", -1);
        EXPECT_TRUE(index >= 0 && index < 3) << index;
        EXPECT_EQ(UserData::GetInt("Coins", -1), i);
    }
}
