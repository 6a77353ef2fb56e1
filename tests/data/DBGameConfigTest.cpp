/*
 * Checks the timed configuration entries kept in the static list of DBGameConfig. An entry gives
 * its value only while it is active and the time lies in its window; otherwise it reads as an
 * empty string or zero. The tests fill the list directly and then ask by key or by type, either
 * with a time passed in or through the lookups that take the current local time. Since the list is
 * shared by the whole process, the fixture clears it around each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "data/DBGameConfig.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace std::chrono_literals;
using Data = DBGameConfig::Data;
using eType = DBGameConfig::eType;

class DBGameConfigTest : public ::testing::Test {
  protected:
    void SetUp() override { DBGameConfig::_list.clear(); }
    void TearDown() override { DBGameConfig::_list.clear(); }

    // Builds an active entry unless told otherwise; the tests add it to the list themselves.
    static Data Entry(eType type, std::string key, std::string raw, DBGameConfig::LocalTime start,
                      DBGameConfig::LocalTime end, bool active = true) {
        Data d;
        d._isActive = active;
        d._startTime = start;
        d._endTime = end;
        d._type = type;
        d._key = std::move(key);
        d._rawValue = std::move(raw);
        return d;
    }
};

// Both ends of the window belong to it: the value is there at exactly start and end, and gone one
// millisecond outside. The inactive case uses a time in the middle, so the flag alone hides the
// value.
TEST_F(DBGameConfigTest, ValueOnlyInsideTheWindowOfAnActiveEntry) {
    const DBGameConfig::LocalTime start{1'000'000ms}, end{2'000'000ms};
    struct Case {
        DBGameConfig::LocalTime now;
        bool active;
        const char* expected;
    };
    const Case cases[] = {
        {start - 1ms, true, ""}, {start, true, "25"},   {start + 500s, true, "25"},
        {end, true, "25"},       {end + 1ms, true, ""}, {start + 500s, false, ""},
    };
    for (const Case& c : cases) {
        const Data d = Entry(eType::KEY_VALUE, "k", "25", start, end, c.active);
        EXPECT_EQ(d._strValue(c.now), c.expected) << c.now.time_since_epoch().count();
        // An empty expected text has a zero first character, which selects the number 0.
        EXPECT_EQ(d._value(c.now), c.expected[0] ? 25 : 0) << c.now.time_since_epoch().count();
    }
}

TEST_F(DBGameConfigTest, LookupsUseTheCurrentLocalTime) {
    // The windows are laid around the present time, an hour to each side, so the result does not
    // depend on when the test runs.
    const auto now = DBGameConfig::CurrentTimeLocal();
    DBGameConfig::_list.push_back(Entry(eType::KEY_VALUE, "ended", "5", now - 2h, now - 1h));
    DBGameConfig::_list.push_back(Entry(eType::KEY_VALUE, "open", "17", now - 1h, now + 1h));
    DBGameConfig::_list.push_back(Entry(eType::KEY_VALUE, "later", "9", now + 1h, now + 2h));
    DBGameConfig::_list.push_back(Entry(eType::SERVER_CONFIG, "", "http://local", now - 1h, now + 1h));
    DBGameConfig::_list.push_back(Entry(eType::CHEAT_PERMISSION, "", "1", now - 1h, now + 1h, false));

    EXPECT_EQ(DBGameConfig::GetStr("ended"), "") << "the window has ended";
    EXPECT_EQ(DBGameConfig::GetInt("ended"), 0);
    EXPECT_EQ(DBGameConfig::GetStr("open"), "17");
    EXPECT_EQ(DBGameConfig::GetInt("open"), 17);
    EXPECT_EQ(DBGameConfig::GetStr("later"), "");
    EXPECT_EQ(DBGameConfig::GetStr("missing"), "");
    EXPECT_EQ(DBGameConfig::GetInt("missing"), 0);
    EXPECT_EQ(DBGameConfig::GetStr(eType::SERVER_CONFIG), "http://local");
    // The window is open here, so the zero comes from the inactive flag and not from the time.
    EXPECT_EQ(DBGameConfig::GetInt(eType::CHEAT_PERMISSION), 0) << "inactive";
    EXPECT_EQ(DBGameConfig::GetStr(eType::NONE), "");
    // Expiry is applied when a value is read; the entry stays in the list with its text unchanged.
    EXPECT_EQ(DBGameConfig::_list[0]._rawValue, "5") << "the raw value is kept";
}

TEST_F(DBGameConfigTest, GetTakesTheFirstMatchAndTheKeyOnlyWhenGiven) {
    // This window closed long ago. Get still finds the entries, since it matches type and key and
    // leaves the time to the value readers.
    const DBGameConfig::LocalTime start{0ms}, end{1ms};
    DBGameConfig::_list.push_back(Entry(eType::SERVER_CONFIG, "a", "1", start, end));
    DBGameConfig::_list.push_back(Entry(eType::KEY_VALUE, "a", "2", start, end));
    DBGameConfig::_list.push_back(Entry(eType::KEY_VALUE, "b", "3", start, end));
    DBGameConfig::_list.push_back(Entry(eType::KEY_VALUE, "b", "4", start, end));

    // An empty key matches on type alone, so the first KEY_VALUE entry is returned, at position 1.
    // With key b the earlier of the two duplicates wins.
    EXPECT_EQ(DBGameConfig::Get(eType::KEY_VALUE, ""), &DBGameConfig::_list[1]);
    EXPECT_EQ(DBGameConfig::Get(eType::KEY_VALUE, "b"), &DBGameConfig::_list[2]);
    EXPECT_EQ(DBGameConfig::Get(eType::SERVER_CONFIG, "a"), &DBGameConfig::_list[0]);
    EXPECT_EQ(DBGameConfig::Get(eType::SERVER_CONFIG, "b"), nullptr);
    EXPECT_EQ(DBGameConfig::Get(eType::NONE, ""), nullptr);
}

TEST_F(DBGameConfigTest, NonIntegerValueReadsAsZero) {
    const auto now = DBGameConfig::CurrentTimeLocal();
    // The whole text must be an integer that fits: 1.5 is not cut down to 1, and 99999999999 is
    // beyond the 32-bit limit of 2,147,483,647. The text lookup still returns each one as it is.
    for (const char* raw : {"abc", "1.5", "99999999999", " "}) {
        DBGameConfig::_list = {Entry(eType::KEY_VALUE, "k", raw, now - 1h, now + 1h)};
        LogCapture log;
        EXPECT_EQ(DBGameConfig::GetStr("k"), raw);
        EXPECT_EQ(DBGameConfig::GetInt("k"), 0) << raw;
    }
}

TEST_F(DBGameConfigTest, LocalTimeIsNineHoursAheadOfUtc) {
    using namespace std::chrono;
    const auto before = time_point_cast<milliseconds>(system_clock::now()).time_since_epoch();
    const auto local = DBGameConfig::CurrentTimeLocal().time_since_epoch();
    const auto after = time_point_cast<milliseconds>(system_clock::now()).time_since_epoch();
    // The clock is read before and after the call, so the local time must fall between the two
    // readings once nine hours are added. The offset is fixed and does not follow the machine's
    // time zone.
    EXPECT_GE(local, before + 9h);
    EXPECT_LE(local, after + 9h);
}

}  // namespace
