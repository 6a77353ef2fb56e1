/*
 * Number text is read in two stages: a strict grammar check on the trimmed text, then
 * std::from_chars on what passed. The check decides whether a point or an exponent may appear, and
 * the conversion must then use up the whole text and fit the type. No state is kept between calls,
 * and a failure at either stage comes back as nullopt.
 */
#include "data/XmlNumber.h"

#include <charconv>
#include <string>

namespace XmlNumber {
namespace {

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the run of digits starting at `i`.
size_t Digits(std::string_view t, size_t i) {
    size_t n = 0;
    while (i + n < t.size() && IsDigit(t[i + n])) ++n;
    return n;
}

// Checks the number grammar and returns the text without a leading '+',
// which std::from_chars does not take.
std::optional<std::string_view> Shape(std::string_view t, bool fraction, bool exponent) {
    size_t i = 0;
    // Only a '+' is cut off at the end; "-7" keeps its sign for the conversion. A second sign, as
    // in "+-3", leaves no digits after the first and is refused.
    const bool plus = !t.empty() && t[0] == '+';
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) ++i;
    const size_t intDigits = Digits(t, i);
    i += intDigits;
    size_t fracDigits = 0;
    if (fraction && i < t.size() && t[i] == '.') {
        fracDigits = Digits(t, i + 1);
        i += 1 + fracDigits;
    }
    // With fractions allowed, digits on one side of the point are enough: "5." and ".5" pass,
    // while "-" and "." have none and fail.
    if (intDigits + fracDigits == 0) return std::nullopt;
    if (exponent && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        const size_t expDigits = Digits(t, j);
        if (expDigits == 0) return std::nullopt;
        i = j + expDigits;
    }
    // Leftover text is a failure, which refuses "12abc", and "1e5" when exponents are off.
    if (i != t.size()) return std::nullopt;
    return plus ? t.substr(1) : t;
}

template <class I>
std::optional<I> ParseInteger(std::string_view text) {
    std::optional<std::string_view> t = Shape(Trim(text), false, false);
    if (!t) return std::nullopt;
    I value{};
    auto [end, ec] = std::from_chars(t->data(), t->data() + t->size(), value);
    if (ec != std::errc() || end != t->data() + t->size()) return std::nullopt;  // out of range
    return value;
}

std::optional<double> ParseFloating(std::string_view text, bool exponent) {
    std::optional<std::string_view> t = Shape(Trim(text), true, exponent);
    if (!t) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(t->data(), t->data() + t->size(), value,
                                     exponent ? std::chars_format::general : std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) {
        // A large negative exponent underflows to zero; anything else is too large.
        const size_t e = t->find_first_of("eE");
        // Both directions report the same error code, so the exponent's sign decides: "1e-999"
        // becomes 0, "1e999" becomes nullopt.
        if (e == std::string_view::npos || e + 1 >= t->size() || (*t)[e + 1] != '-') return std::nullopt;
        // The sign survives the underflow, so "-1e-999" gives -0.0.
        return (*t)[0] == '-' ? -0.0 : 0.0;
    }
    if (ec != std::errc() || end != t->data() + t->size()) return std::nullopt;
    return value;
}

}  // namespace

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsXmlSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsXmlSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<int32_t> ParseInt32(std::string_view text) {
    return ParseInteger<int32_t>(text);
}
std::optional<int64_t> ParseInt64(std::string_view text) {
    return ParseInteger<int64_t>(text);
}

std::optional<double> ParseDouble(std::string_view text) {
    const std::string_view t = Trim(text);
    // The special names are matched first because the grammar has no letters but the exponent's.
    // Case counts: "inf" gives nullopt.
    if (t == "INF") return std::numeric_limits<double>::infinity();
    if (t == "-INF") return -std::numeric_limits<double>::infinity();
    if (t == "NaN") return std::numeric_limits<double>::quiet_NaN();
    return ParseFloating(t, true);
}

std::optional<Decimal> ParseDecimal(std::string_view text) {
    std::optional<double> v = ParseFloating(text, false);
    if (v && !std::isfinite(*v)) return std::nullopt;
    return v;
}

}  // namespace XmlNumber
