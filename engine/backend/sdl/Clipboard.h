// The system clipboard, through SDL's video subsystem.
#pragma once

#include <string>

class Clipboard {
  public:
    // The clipboard can be reached: SDL video is running.
    static bool Available();
    // Puts `text` on the clipboard; false with SDL's reason in `error`.
    static bool SetText(const std::string& text, std::string& error);
};
