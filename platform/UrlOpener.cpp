/*
 * Judges an address by its text alone, without opening it.
 */
#include "platform/UrlOpener.h"

#include <cctype>

bool UrlOpener::IsAllowed(const std::string& url) {
    const size_t colon = url.find(':');
    // For "mailto:" the colon is at 6 and the size is 7, so 6 + 1 >= 7 refuses it.
    if (colon == std::string::npos || colon + 1 >= url.size()) return false;
    std::string scheme;
    for (size_t i = 0; i < colon; ++i)
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    if (scheme != "mailto" && scheme != "http" && scheme != "https") return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}
