// Desktop share: the text goes to the clipboard when SDL video is running,
// otherwise to the log. The caller tells the player (an instant message).
#pragma once

#include "platform/ShareSheet.h"

class DesktopShareSheet : public ShareSheet {
  public:
    Outcome ShareText(const std::string& text) override;
};
