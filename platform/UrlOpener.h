// The platform's URL opener. Only "mailto:", "http:" and "https:" addresses
// are opened.
#pragma once

#include <string>
#include <vector>

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // False when the address is refused or could not be handed on.
    virtual bool OpenURL(const std::string& url) = 0;
    // Addresses handed on that could not be opened after all (no mail program
    // or browser answered), each reported once.
    virtual std::vector<std::string> TakeFailed() { return {}; }

    // The scheme (any case) is mailto, http or https, something follows it,
    // and no control character or space is in the address.
    static bool IsAllowed(const std::string& url);
};
