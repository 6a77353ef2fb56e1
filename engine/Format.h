// Composite format strings in the .NET style: "{index[,alignment][:format]}".
//
//   Format("{0:N0} points", 12345)        -> "12,345 points"
//   Format("{0,-5}|{1,5:F1}", "ab", 2.25) -> "ab   |  2.3"
//
// Supported format strings: standard D, N, F, G, X (with an optional
// precision, e.g. "N2", "F1", "D3"), and custom numeric patterns built from
// '0', '#', '.', ',' and '%' with literal text ("00", "000", "#,##0.00").
// An empty format prints integers in decimal, floats with 7 and doubles with
// 15 significant digits ("G"); whole numbers have no decimal point.
// Numbers are rounded half away from zero. "{{" and "}}" are literal braces.
//
// A bad item (unclosed brace, index out of range, unknown format) is left in
// the result as it was written and a warning line is logged; Format never
// throws.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class FormatArg {
  public:
    enum class Kind { Int, UInt, Float, Double, Bool, String };

    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
        FormatArg(T value) {  // NOLINT(google-explicit-constructor)
        if constexpr (std::signed_integral<T>) {
            _kind = Kind::Int;
            _int = value;
        } else {
            _kind = Kind::UInt;
            _uint = value;
        }
    }
    FormatArg(bool value) : _kind(Kind::Bool), _int(value ? 1 : 0) {}
    FormatArg(char value) : _kind(Kind::String), _text(1, value) {}
    FormatArg(float value) : _kind(Kind::Float), _double(value) {}
    FormatArg(double value) : _kind(Kind::Double), _double(value) {}
    FormatArg(const char* value) : _kind(Kind::String), _text(value ? value : "") {}
    FormatArg(std::string_view value) : _kind(Kind::String), _text(value) {}
    FormatArg(const std::string& value) : _kind(Kind::String), _text(value) {}

    Kind kind() const { return _kind; }
    int64_t asInt() const { return _int; }
    uint64_t asUInt() const { return _uint; }
    double asDouble() const { return _double; }
    const std::string& asText() const { return _text; }

  private:
    Kind _kind;
    int64_t _int = 0;
    uint64_t _uint = 0;
    double _double = 0;
    std::string _text;
};

// Fills `format` with `args`; see the header comment for the syntax.
std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);

inline std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
    return FormatArgs(format, std::span<const FormatArg>(args.begin(), args.size()));
}

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};  // trailing entry keeps the array non-empty
    return FormatArgs(format, std::span<const FormatArg>(list, sizeof...(Args)));
}

// One value with one format string, as "{0:format}" would print it.
std::string FormatValue(const FormatArg& value, std::string_view format = {});

// The general format with up to `precision` significant digits
// (1500, 0.125, 1.234568E+08, NaN, Infinity).
std::string FormatGeneral(double value, int precision);
