// One request on its way to the game server: the address, the parameter
// text (encrypted Base64 when the connector encrypts), the retry and answer
// flags and the request it came from.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

class ReqParam;
class WWWData;

class WebFormat {
  public:
    std::string _URL;
    std::string _reqParam;
    bool _isCheckRecv = false;  // a failed answer raises the fatal error box
    int8_t _tryCount = 0;
    int8_t _tryMaxCount = 0;
    std::weak_ptr<WWWData> _www;      // the request it came from
    std::shared_ptr<WWWData> _owner;  // the same, kept by the connector while queued or in flight
    bool _isCheckRequestSpanTime = true;
    // The answer's acknowledge record, parsed by the transport off the frame
    // (null until then, or when it was no JSON object).
    std::shared_ptr<const nlohmann::json> _answer;

    // The record as JSON, encrypted when `encrypt`; a record that cannot be
    // encrypted (no usable key) leaves the text empty.
    void SetParam(const ReqParam* param, bool encrypt);
};

using WebFormatPtr = std::shared_ptr<WebFormat>;
