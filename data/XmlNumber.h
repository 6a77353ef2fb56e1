// Number parsing for table and configuration text, in the invariant forms that
// XML data uses. Every parser trims XML white space (space, tab, CR, LF) and
// returns nullopt for anything else it cannot read whole; none throws.
//
//   integers   [+-]digits                         ("12", " -7 ", "+3")
//   doubles    [+-]digits[.digits][(e|E)[+-]digits], "INF", "-INF", "NaN"
//   decimals   [+-]digits[.digits]                 (no exponent, no INF/NaN)
//
// Decimal values are carried as doubles: the tables hold small amounts and
// percentages, well inside a double's exact range.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

using Decimal = double;

namespace XmlNumber {

std::string_view Trim(std::string_view text);

std::optional<int32_t> ParseInt32(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
std::optional<Decimal> ParseDecimal(std::string_view text);

// A decimal converted to T: integers round half to even and must fit in T;
// bool is "not zero"; floating types take the value.
template <class T>
std::optional<T> DecimalTo(Decimal value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value != 0;
    } else if constexpr (std::is_integral_v<T>) {
        if (!std::isfinite(value)) return std::nullopt;
        const double r = std::nearbyint(value);  // default rounding mode: half to even
        // Every integer type's range is [min, 2^digits), both ends exact in a double.
        if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
            r >= std::ldexp(1.0, std::numeric_limits<T>::digits))
            return std::nullopt;
        return static_cast<T>(r);
    } else {
        return static_cast<T>(value);
    }
}

}  // namespace XmlNumber
