// The support mail (with the device's model and operating system) and the
// score message for the share sheet. Settings: support.mail,
// store.androidUrl, store.iosUrl.
#pragma once

#include <string>

#include "platform/ShareSheet.h"

class Sender {
  public:
    // The score of the last share.
    static inline int score = 0;

    // UTF-8 percent-encoding in which a space is "%20" and "+" is "%2B".
    static std::string EscapeURL(const std::string& url);
    static std::string MailToUrl();
    // Opens the mail address; false when the opener refused it.
    static bool MailTo();
    static std::string ShareText(int score);
    // The outcome tells the caller what to show the player.
    static ShareSheet::Outcome ShareTo(int score);
};
