/*
 * Finds one field in a form body and undoes its encoding; pairs are split while still encoded, so
 * an encoded "&" or "=" inside a value does not cut it.
 */
#include "FormFields.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> FormFields::Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both digits must lie inside the text: "ab%4" has i = 2 and size 4, so it is refused.
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = HexDigit(text[i + 1]);
            const int lo = HexDigit(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::optional<std::string> FormFields::Get(std::string_view body, std::string_view name) {
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view pair = body.substr(start, end - start);
        const size_t eq = pair.find('=');
        const std::string_view key = pair.substr(0, eq);
        // A key that does not decode is passed over; a field without "=" has an empty value.
        if (auto decoded = Decode(key); decoded && *decoded == name)
            return eq == std::string_view::npos ? std::string() : Decode(pair.substr(eq + 1));
        start = end + 1;
    }
    return std::nullopt;
}
