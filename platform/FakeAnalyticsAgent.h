// Test stand-in of the analytics agent: the desktop agent without log lines,
// which also shows the key it was started with and lets a test deliver
// messages to the installed listener.
#pragma once

#include "platform/DesktopAnalyticsAgent.h"

class FakeAnalyticsAgent : public DesktopAnalyticsAgent {
  public:
    FakeAnalyticsAgent() : DesktopAnalyticsAgent("FakeAnalyticsAgent", false) {}
    const std::string& key() const { return _key; }
    int StartCount() const { return static_cast<int>(Find("start").size()); }
};
