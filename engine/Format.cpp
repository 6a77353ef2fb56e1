/*
 * Turns values into text, mostly by way of decimal digit strings, so rounding is done on the
 * decimal digits rather than on the binary value. FormatArgs scans the composite string and passes
 * each brace item to FormatItem, which splits it and asks FormatOne for the text. FormatOne
 * chooses between a standard letter and a custom pattern; general floating output comes from
 * FormatGeneral instead. An empty optional travels back up to mean an unusable item, and
 * FormatArgs then keeps the source text and logs one warning for the whole string.
 */
#include "engine/Format.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/Debug.h"

namespace {

// A decimal number: value = 0.digits x 10^point, so `point` digits stand
// before the decimal point. Zero has no digits.
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;
};

// Each zero dropped from the front moves the point one place left, so the value stays the same:
// "0012" with point 3 becomes "12" with point 1, both 1.2.
void TrimLeadingZeros(Decimal& d) {
    size_t n = 0;
    while (n < d.digits.size() && d.digits[n] == '0') ++n;
    d.digits.erase(0, n);
    d.point -= static_cast<int>(n);
    if (d.digits.empty()) d.point = 0;
}

// 1500 becomes "1500" with point 4. Zero returns early without digits, because IsZero tests for
// exactly that.
Decimal FromUnsigned(uint64_t magnitude, bool negative) {
    Decimal d;
    d.negative = negative;
    if (magnitude == 0) return d;
    d.digits = std::to_string(magnitude);
    d.point = static_cast<int>(d.digits.size());
    return d;
}

// `significant` digits of a finite double, as the runtime keeps them
// (7 for float, 15 for double) before any rounding to decimals.
Decimal FromDouble(double value, int significant) {
    Decimal d;
    // signbit also reports negative zero, so the printing code checks IsZero before it writes a
    // minus.
    d.negative = std::signbit(value);
    if (value == 0) return d;
    char buf[64];
    // The %e form has one digit before the point, hence one less after it. A float 2.25 gives
    // "2.250000e+00", which ends up as digits "225" and point 1.
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(value));
    std::string_view text(buf);
    const size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') d.digits.push_back(c);
    int exponent = 0;
    std::string_view exp = text.substr(e + 1);
    // from_chars accepts a leading minus but not a plus, so the plus of "e+08" has to go first.
    if (!exp.empty() && exp[0] == '+') exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    // %e puts the point after the first digit, Decimal before it, so the exponent grows by one.
    d.point = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    TrimLeadingZeros(d);
    return d;
}

// Rounds half away from zero to `decimals` digits after the point.
void RoundTo(Decimal& d, int decimals) {
    // Number of digits that survive. For 2.25 to one decimal, digits "225" and point 1 give keep
    // 2; the third digit, 5, rounds "22" up to "23", printed as 2.3.
    const int keep = d.point + decimals;
    if (keep >= static_cast<int>(d.digits.size())) return;
    // A negative count means at least one zero lies between the last kept place and the first
    // digit, so the value is below half a unit there. 0.004 to one decimal has point -2, keep -1,
    // and becomes zero.
    if (keep < 0) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            // Every kept digit was a nine, or none was kept, so the carry makes a new leading
            // digit: 9.96 to one decimal becomes 10, and 0.05 becomes 0.1.
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // Restores the form of zero that IsZero and IntegerDigits rely on: no digits and point 0.
    if (d.digits.empty()) d.point = 0;
}

bool IsZero(const Decimal& d) {
    return d.digits.empty();
}

// Fills up with zeros when the point lies beyond the stored digits, so "15" with point 4 gives
// "1500". Values below 1 give an empty string, and callers add a "0" where they want one.
std::string IntegerDigits(const Decimal& d) {
    std::string out;
    for (int i = 0; i < d.point; ++i)
        out.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0');
    return out;
}

// Places before the first stored digit or after the last read as zero: 0.05 is "5" with point -1,
// so two places give "05".
std::string FractionDigits(const Decimal& d, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        const int at = d.point + i;
        out.push_back(at >= 0 && at < static_cast<int>(d.digits.size()) ? d.digits[at] : '0');
    }
    return out;
}

// A comma follows a digit when a multiple of three digits remains to its right: in "12345" that is
// after the 2, giving "12,345". Expects bare digits without a sign.
std::string Group(const std::string& integer) {
    std::string out;
    const size_t n = integer.size();
    for (size_t i = 0; i < n; ++i) {
        out.push_back(integer[i]);
        const size_t left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out.push_back(',');
    }
    return out;
}

// Takes its own copy of the number, since rounding changes it.
std::string Fixed(Decimal d, int decimals, bool grouping) {
    RoundTo(d, decimals);
    std::string integer = IntegerDigits(d);
    if (integer.empty()) integer.push_back('0');
    std::string out;
    // The sign is decided after rounding, so -0.004 with two decimals prints "0.00" and not
    // "-0.00".
    if (d.negative && !IsZero(d)) out.push_back('-');
    out += grouping ? Group(integer) : integer;
    if (decimals > 0) {
        out.push_back('.');
        out += FractionDigits(d, decimals);
    }
    return out;
}

bool IsFloating(const FormatArg& a) {
    return a.kind() == FormatArg::Kind::Float || a.kind() == FormatArg::Kind::Double;
}

int Significant(const FormatArg& a) {
    return a.kind() == FormatArg::Kind::Float ? 7 : 15;
}

Decimal ToDecimal(const FormatArg& a) {
    switch (a.kind()) {
        case FormatArg::Kind::Int: {
            const int64_t v = a.asInt();
            // Negated as unsigned because the smallest int64_t has no positive counterpart and a
            // signed negation would overflow.
            const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
            return FromUnsigned(magnitude, v < 0);
        }
        case FormatArg::Kind::UInt:
            return FromUnsigned(a.asUInt(), false);
        case FormatArg::Kind::Bool:
            return FromUnsigned(static_cast<uint64_t>(a.asInt()), false);
        case FormatArg::Kind::Float:
        case FormatArg::Kind::Double:
            return FromDouble(a.asDouble(), Significant(a));
        // FormatOne returns strings before any conversion, so this case only completes the switch.
        case FormatArg::Kind::String:
            break;
    }
    return {};
}

// Has to be asked before ToDecimal: FromDouble looks for an exponent in the printed text, and NaN
// and infinity have none.
std::optional<std::string> NonFinite(const FormatArg& a) {
    if (!IsFloating(a)) return std::nullopt;
    const double v = a.asDouble();
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    return std::nullopt;
}

// Custom numeric pattern: '0' digit or zero, '#' digit if any, the first
// '.' the decimal point, ',' between integer placeholders switches on
// grouping, '%' scales by 100; quoted text and "\c" are literal, as is
// everything else.
std::string Custom(const FormatArg& a, std::string_view pattern) {
    struct Token {
        enum Type { Zero, Hash, Point, Literal } type;
        std::string text;
    };
    // The pattern is split into tokens first, because the number of places must be known before
    // the value can be rounded and the first digit written.
    std::vector<Token> tokens;
    bool grouping = false, percent = false, seenPoint = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '0' || c == '#') {
            tokens.push_back({c == '0' ? Token::Zero : Token::Hash, {}});
        } else if (c == '.' && !seenPoint) {
            // A later '.' falls through to the last branch and is printed as it stands.
            seenPoint = true;
            tokens.push_back({Token::Point, {}});
        } else if (c == ',') {
            // The comma itself makes no token; emitDigit works out the group positions from the
            // number of digits.
            if (!seenPoint) grouping = true;
        } else if (c == '\'' || c == '"') {
            const size_t end = pattern.find(c, i + 1);
            // A quote without its partner runs to the end of the pattern. Setting i to the closing
            // quote below lets the loop step past it.
            const size_t stop = end == std::string_view::npos ? pattern.size() : end;
            tokens.push_back({Token::Literal, std::string(pattern.substr(i + 1, stop - i - 1))});
            i = stop;
        } else if (c == '\\' && i + 1 < pattern.size()) {
            tokens.push_back({Token::Literal, std::string(1, pattern[++i])});
        } else {
            // The sign is printed as well as scaling the value, so it also becomes a literal.
            if (c == '%') percent = true;
            tokens.push_back({Token::Literal, std::string(1, c)});
        }
    }

    // minInt counts the integer places from the first '0' on, minFrac the fraction places up to
    // the last '0'. "#,##0.0#" gives intPlaces 4, minInt 1, fracPlaces 2 and minFrac 1.
    int intPlaces = 0, minInt = 0, fracPlaces = 0, minFrac = 0;
    bool inFraction = false, seenZero = false;
    for (const Token& t : tokens) {
        if (t.type == Token::Point) {
            inFraction = true;
        } else if (t.type == Token::Zero || t.type == Token::Hash) {
            if (inFraction) {
                ++fracPlaces;
                if (t.type == Token::Zero) minFrac = fracPlaces;
            } else {
                ++intPlaces;
                if (t.type == Token::Zero) seenZero = true;
                if (seenZero) ++minInt;
            }
        }
    }

    Decimal d = ToDecimal(a);
    // Multiplies by 100 exactly and before rounding, so 0.125 with "0.0%" prints "12.5%". Zero is
    // left alone, since a point of 2 would make IntegerDigits return "00".
    if (percent && !IsZero(d)) d.point += 2;
    RoundTo(d, fracPlaces);
    std::string integer = IntegerDigits(d);
    if (static_cast<int>(integer.size()) < minInt) integer.insert(0, minInt - integer.size(), '0');
    // The loop below drops trailing zeros that only '#' places cover: 1.5 with "0.0##" goes from
    // "500" to "5", while "0.00" keeps "50".
    std::string fraction = FractionDigits(d, fracPlaces);
    while (static_cast<int>(fraction.size()) > minFrac && fraction.back() == '0') fraction.pop_back();

    std::string out;
    // Written before the first token, so the minus also stands before any leading literal text.
    if (d.negative && !IsZero(d)) out.push_back('-');
    const int n = static_cast<int>(integer.size());
    // Digits beyond the integer placeholders; they are written ahead of the first one. 1234567 in
    // "#,##0" has 7 digits for 4 places, so 3 go first. When negative, that many leading
    // placeholders print nothing: 5 in the same pattern gives -3 and only the last place prints.
    const int excess = n - intPlaces;
    auto emitDigit = [&](int j) {
        out.push_back(integer[j]);
        const int left = n - 1 - j;
        if (grouping && left > 0 && left % 3 == 0) out.push_back(',');
    };
    int placeholder = 0, fracIndex = 0;
    inFraction = false;
    for (const Token& t : tokens) {
        switch (t.type) {
            case Token::Literal:
                out += t.text;
                break;
            case Token::Point:
                inFraction = true;
                // Without integer placeholders, the whole integer part is written here: 12.5 with
                // ".00" gives "12.50", and 0.5 gives ".50".
                if (intPlaces == 0)
                    for (int j = 0; j < n; ++j) emitDigit(j);
                // The point appears only when fraction digits are left, so 3 with "0.##" prints
                // "3".
                if (!fraction.empty()) out.push_back('.');
                break;
            case Token::Zero:
            case Token::Hash:
                if (inFraction) {
                    if (fracIndex < static_cast<int>(fraction.size())) out.push_back(fraction[fracIndex]);
                    ++fracIndex;
                } else {
                    if (placeholder == 0)
                        for (int j = 0; j < excess; ++j) emitDigit(j);
                    const int j = excess + placeholder;
                    if (j >= 0 && j < n) emitDigit(j);
                    ++placeholder;
                }
                break;
        }
    }
    return out;
}

// The order of the checks matters: strings ignore the format, a bool prints as a word only without
// one and otherwise counts as 1 or 0, and NaN and infinity leave before any digit work. Returns
// nullopt for an unknown letter or one that doesn't suit the kind of value; an empty format always
// yields text.
std::optional<std::string> FormatOne(const FormatArg& a, std::string_view itemFormat) {
    if (a.kind() == FormatArg::Kind::String) return a.asText();
    if (a.kind() == FormatArg::Kind::Bool && itemFormat.empty()) return a.asInt() ? "True" : "False";
    if (auto special = NonFinite(a)) return special;
    if (itemFormat.empty()) {
        if (IsFloating(a)) return FormatGeneral(a.asDouble(), Significant(a));
        return Fixed(ToDecimal(a), 0, false);
    }

    // Standard format: one letter with an optional precision of up to two digits.
    const char letter = itemFormat[0];
    std::string_view rest = itemFormat.substr(1);
    // Anything that doesn't fit this shape is a custom pattern, so "N123", with three digits, is
    // printed as literal text. A lone unknown letter does fit and ends in nullopt.
    const bool standard = std::isalpha(static_cast<unsigned char>(letter)) && rest.size() <= 2 &&
                          rest.find_first_not_of("0123456789") == std::string_view::npos;
    if (!standard) return Custom(a, itemFormat);

    // -1 stands for no precision given, which keeps "N" (two decimals) apart from "N0" (none).
    int precision = -1;
    if (!rest.empty()) std::from_chars(rest.data(), rest.data() + rest.size(), precision);
    switch (letter) {
        case 'N':
        case 'n':
            return Fixed(ToDecimal(a), precision < 0 ? 2 : precision, true);
        case 'F':
        case 'f':
            return Fixed(ToDecimal(a), precision < 0 ? 2 : precision, false);
        case 'D':
        case 'd': {
            if (IsFloating(a)) return std::nullopt;
            Decimal d = ToDecimal(a);
            std::string digits = IntegerDigits(d);
            if (digits.empty()) digits.push_back('0');
            // The precision counts digits without the sign: -5 with "D3" gives "-005".
            if (static_cast<int>(digits.size()) < precision) digits.insert(0, precision - digits.size(), '0');
            return (d.negative && !IsZero(d) ? "-" : "") + digits;
        }
        case 'G':
        case 'g': {
            // Whole numbers print in full here, whatever the precision.
            if (!IsFloating(a)) return Fixed(ToDecimal(a), 0, false);
            // "G" and "G0" both use the digits that the value's own type carries.
            const int p = precision <= 0 ? Significant(a) : precision;
            std::string out = FormatGeneral(a.asDouble(), p);
            if (letter == 'g')
                for (char& c : out)
                    if (c == 'E') c = 'e';
            return out;
        }
        case 'X':
        case 'x': {
            if (IsFloating(a)) return std::nullopt;
            // Negative numbers show their 64-bit two's complement form, however narrow the
            // argument was: -1 prints sixteen F digits.
            const uint64_t v =
                a.kind() == FormatArg::Kind::UInt ? a.asUInt() : static_cast<uint64_t>(a.asInt());
            char buf[32];
            std::snprintf(buf, sizeof buf, letter == 'X' ? "%llX" : "%llx",
                          static_cast<unsigned long long>(v));
            std::string digits = buf;
            if (static_cast<int>(digits.size()) < precision) digits.insert(0, precision - digits.size(), '0');
            return digits;
        }
        default:
            return std::nullopt;
    }
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Accepts only a complete number with optional spaces around it: "1x" fails because parsing stops
// early, and a value too large for int fails through ec.
bool ParseInt(std::string_view s, int& out) {
    s = Trim(s);
    if (s.empty()) return false;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Fills one item "index[,alignment][:format]"; nullopt when it is bad.
std::optional<std::string> FormatItem(std::string_view item, std::span<const FormatArg> args,
                                      std::string& why) {
    std::string_view itemFormat;
    // The format is cut off first because it may contain commas itself, as in "0:#,##0"; searching
    // for the alignment first would split the pattern.
    const size_t colon = item.find(':');
    if (colon != std::string_view::npos) {
        itemFormat = item.substr(colon + 1);
        item = item.substr(0, colon);
    }
    int alignment = 0;
    const size_t comma = item.find(',');
    if (comma != std::string_view::npos) {
        if (!ParseInt(item.substr(comma + 1), alignment)) {
            why = "bad alignment";
            return std::nullopt;
        }
        item = item.substr(0, comma);
    }
    int index = -1;
    if (!ParseInt(item, index) || index < 0) {
        why = "bad index";
        return std::nullopt;
    }
    if (index >= static_cast<int>(args.size())) {
        why = "index out of range";
        return std::nullopt;
    }
    std::optional<std::string> text = FormatOne(args[index], itemFormat);
    if (!text) {
        why = "unknown format";
        return std::nullopt;
    }
    // A positive alignment pads on the left, a negative one on the right. Text longer than the
    // width is never cut, and the width counts bytes.
    const int width = alignment < 0 ? -alignment : alignment;
    if (static_cast<int>(text->size()) < width) {
        const size_t pad = width - text->size();
        if (alignment < 0)
            text->append(pad, ' ');
        else
            text->insert(0, pad, ' ');
    }
    return text;
}

}  // namespace

std::string FormatGeneral(double value, int precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (precision < 1) precision = 1;
    char buf[64];
    // %G drops trailing zeros and switches to an exponent when that is below -4 or not less than
    // the precision: 1500 stays "1500" at 7 digits, 0.00001 becomes "1E-05".
    std::snprintf(buf, sizeof buf, "%.*G", precision, value);
    std::string out = buf;
    // Negative zero prints without its sign, as it does in Fixed.
    if (out == "-0") out = "0";
    return out;
}

std::string FormatValue(const FormatArg& value, std::string_view format) {
    if (std::optional<std::string> text = FormatOne(value, format)) return *text;
    Debug::LogWarning("Format: unknown format \"" + std::string(format) + "\"");
    // The dereference relies on FormatOne returning text for every kind of value when the format
    // is empty.
    return *FormatOne(value, {});
}

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    std::string problems;
    // Collects each bad item with its reason, so one call logs at most one warning however many
    // items fail.
    auto bad = [&](std::string_view item, std::string_view why) {
        if (!problems.empty()) problems += ", ";
        problems += "'";
        problems += item;
        problems += "' (";
        problems += why;
        problems += ")";
    };
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '{') {
            if (i + 1 < format.size() && format[i + 1] == '{') {
                out.push_back('{');
                i += 2;
                continue;
            }
            // An item ends at the first closing brace, so its format cannot hold one, even quoted.
            const size_t close = format.find('}', i + 1);
            const size_t open = format.find('{', i + 1);
            // Another opening brace before the closing one means this item was never closed. In
            // "{0 {1}" the text "{0 " is kept and reported, and {1} is still filled.
            if (close == std::string_view::npos || open < close) {
                // Unclosed item: keep its text up to the next item, if any.
                const size_t stop = open == std::string_view::npos ? format.size() : open;
                bad(format.substr(i, stop - i), "unclosed brace");
                out += format.substr(i, stop - i);
                i = stop;
                continue;
            }
            const std::string_view item = format.substr(i + 1, close - i - 1);
            std::string why;
            if (std::optional<std::string> text = FormatItem(item, args, why)) {
                out += *text;
            } else {
                bad(format.substr(i, close - i + 1), why);
                out += format.substr(i, close - i + 1);
            }
            i = close + 1;
        } else if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                i += 2;
            } else {
                bad("}", "unmatched brace");
                ++i;
            }
            // Both cases print one brace: a doubled one is an escape, a single one is printed
            // after being reported.
            out.push_back('}');
        } else {
            out.push_back(c);
            ++i;
        }
    }
    if (!problems.empty())
        Debug::LogWarning("Format: bad items in \"" + std::string(format) + "\": " + problems);
    return out;
}
