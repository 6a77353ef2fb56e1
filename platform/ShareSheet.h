// The native share sheet for a text.
#pragma once

#include <string>

class ShareSheet {
  public:
    enum class Outcome : int {
        Shared = 0,             // handed to the system's share sheet
        CopiedToClipboard = 1,  // desktop: the text is on the clipboard
        Logged = 2,             // desktop without a window: written to the log only
        Failed = 3,
    };
    virtual ~ShareSheet() = default;
    virtual Outcome ShareText(const std::string& text) = 0;
};
