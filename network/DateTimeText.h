// Date-times of the server records: milliseconds since 1970-01-01 00:00:00
// on the game's local clock (UTC + 9 hours), written as ISO 8601 text in the
// JSON writer's plain form ("2026-12-24T21:17:08.5": no zone, fractions only
// when present). Reading accepts a fraction of any length and an optional
// zone ("Z", "+hh:mm"), which is converted to the local clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class DateTimeText {
  public:
    static std::string Format(int64_t localMilliseconds);
    static std::optional<int64_t> Parse(std::string_view text);
};
