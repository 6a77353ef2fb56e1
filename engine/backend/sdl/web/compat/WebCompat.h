// Included first in every source of the web build. Emscripten's libc++ 13 has
// integer std::from_chars and std::to_chars only; the floating-point forms
// here parse with fast_float (exact, as the standard ones are) and print the
// shortest text that reads back to the same value.
#pragma once

#ifdef __cplusplus
#include <fast_float/fast_float.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace std {

namespace qd_web {
inline fast_float::chars_format Format(chars_format f) {
    switch (f) {
        case chars_format::scientific:
            return fast_float::chars_format::scientific;
        case chars_format::fixed:
            return fast_float::chars_format::fixed;
        default:
            return fast_float::chars_format::general;
    }
}

template <class T>
from_chars_result Parse(const char* first, const char* last, T& value, chars_format fmt) {
    // fast_float accepts a leading '+' and "inf"/"nan" as the standard does not
    // reject the latter; a '+' it must refuse.
    if (first != last && *first == '+') return {first, errc::invalid_argument};
    const auto r = fast_float::from_chars(first, last, value, Format(fmt));
    return {r.ptr, r.ec};
}

template <class T>
to_chars_result Shortest(char* first, char* last, T value, const char* spec, int digits) {
    char buf[64];
    int n = 0;
    for (int p = 1; p <= digits; ++p) {
        n = std::snprintf(buf, sizeof buf, spec, p, double(value));
        if (static_cast<T>(std::strtod(buf, nullptr)) == value) break;
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    for (int i = 0; i < n; ++i) first[i] = buf[i];
    return {first + n, errc()};
}
}  // namespace qd_web

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
    return qd_web::Parse(first, last, value, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
    return qd_web::Parse(first, last, value, fmt);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return qd_web::Shortest(first, last, value, "%.*g", 17);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return qd_web::Shortest(first, last, value, "%.*g", 9);
}

}  // namespace std
#endif
