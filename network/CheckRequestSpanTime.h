// The repeat filter: a request of the same class sent again within 400 ms
// (local time) of the last one that went is not sent. The entries live on
// the normal connector.
#pragma once

#include <cstdint>
#include <string>

class WebFormat;

class CheckRequestSpanTime {
  public:
    static constexpr int64_t _validMilliSeconds = 400;

    struct Entry {
        int64_t _enqueueTime = 0;  // local milliseconds
        std::string _classType;
    };

    // True when the request may go.
    static bool Check(const WebFormat& format);
    static bool IsCheck(const std::string& /*className*/) { return true; }
};
