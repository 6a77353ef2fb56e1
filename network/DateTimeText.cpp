/*
 * Converts between local-clock milliseconds and ISO 8601 text with the calendar types of
 * std::chrono. Format writes no zone, and Parse takes text without a zone as local, so formatted
 * text reads back without a shift. Parse checks the fixed 19 characters first, then an optional
 * fraction, then an optional zone, and returns nullopt when any part does not fit.
 */
#include "network/DateTimeText.h"

#include <charconv>
#include <chrono>
#include <cstdio>

#include "framework/base/Util.h"

namespace {

// Reads exactly `count` ASCII digits, with no sign or spaces. `out` may hold a partial number when
// this returns false.
bool Digits(std::string_view text, size_t pos, size_t count, int& out) {
    if (pos + count > text.size()) return false;
    out = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

}  // namespace

std::string DateTimeText::Format(int64_t ms) {
    using namespace std::chrono;
    // Rounds down for times before 1970 too, so `rest` is never negative: -1 gives day -1 and rest
    // 86'399'999, which is 1969-12-31T23:59:59.999.
    int64_t days = ms >= 0 ? ms / 86'400'000 : -((-ms + 86'399'999) / 86'400'000);
    int64_t rest = ms - days * 86'400'000;
    year_month_day ymd{sys_days{std::chrono::days{days}}};
    int hour = static_cast<int>(rest / 3'600'000);
    int minute = static_cast<int>(rest / 60'000 % 60);
    int second = static_cast<int>(rest / 1000 % 60);
    int milli = static_cast<int>(rest % 1000);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), hour, minute, second);
    std::string text = buf;
    // 500 becomes ".500" and is trimmed to ".5". A nonzero value has a nonzero digit, so the
    // trimming stops before the dot.
    if (milli != 0) {
        std::snprintf(buf, sizeof buf, ".%03d", milli);
        std::string frac = buf;
        while (frac.back() == '0') frac.pop_back();
        text += frac;
    }
    return text;
}

std::optional<int64_t> DateTimeText::Parse(std::string_view t) {
    using namespace std::chrono;
    int y, mo, d, h, mi, s;
    // The size test must come before the indexed reads, since the first Digits call proves only
    // four characters.
    if (!Digits(t, 0, 4, y) || t.size() < 19 || t[4] != '-' || !Digits(t, 5, 2, mo) || t[7] != '-' ||
        !Digits(t, 8, 2, d) || (t[10] != 'T' && t[10] != ' ') || !Digits(t, 11, 2, h) || t[13] != ':' ||
        !Digits(t, 14, 2, mi) || t[16] != ':' || !Digits(t, 17, 2, s))
        return std::nullopt;
    year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (!ymd.ok() || h > 23 || mi > 59 || s > 60) return std::nullopt;
    size_t pos = 19;
    int64_t milli = 0;
    if (pos < t.size() && t[pos] == '.') {
        ++pos;
        // The scale runs 100, 10, 1, 0, so digits after the third are read but add nothing:
        // ".1239" gives 123. A dot with no digit after it is refused.
        int scale = 100, count = 0;
        while (pos < t.size() && t[pos] >= '0' && t[pos] <= '9') {
            milli += (t[pos] - '0') * scale;
            scale /= 10;
            ++pos;
            ++count;
        }
        if (count == 0) return std::nullopt;
    }
    int64_t value = sys_days{ymd}.time_since_epoch().count() * 86'400'000LL + h * 3'600'000LL +
                    mi * 60'000LL + s * 1000LL + milli;
    if (pos == t.size()) return value;  // already on the local clock
    int64_t offset = 0;
    if (t[pos] == 'Z' && pos + 1 == t.size()) {
        offset = 0;
    } else if ((t[pos] == '+' || t[pos] == '-') && pos + 6 == t.size() && t[pos + 3] == ':') {
        int oh, om;
        if (!Digits(t, pos + 1, 2, oh) || !Digits(t, pos + 4, 2, om)) return std::nullopt;
        offset = (oh * 60LL + om) * 60'000LL * (t[pos] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    // Subtracting the offset gives UTC, and the constant moves it to the local clock: with nine
    // hours, 12:00:00+01:00 is 11:00 UTC and 20:00 local.
    return value - offset + Util::kUtcOffsetMilliseconds;
}
