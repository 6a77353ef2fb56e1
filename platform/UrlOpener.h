// The platform's URL opener. Only "mailto:", "http:" and "https:" addresses
// are opened.
#pragma once

#include <string>

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // False when the address is refused or could not be handed on.
    virtual bool OpenURL(const std::string& url) = 0;

    // The scheme (any case) is mailto, http or https, something follows it,
    // and no control character or space is in the address.
    static bool IsAllowed(const std::string& url);
};
